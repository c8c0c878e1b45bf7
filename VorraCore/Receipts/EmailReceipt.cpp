#include "EmailReceipt.h"

#include "Receipts/ReceiptTextFields.h"

#include <algorithm>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

// The message is split as bytes, not as decoded text: an attachment sent as 8bit, binary or
// quoted-printable keeps every byte, while headers and text parts are decoded to text (text parts
// in their declared charset, headers as UTF-8 apart from their encoded words; CR LF read as LF).
// Every level walks views of the one buffer; nothing is copied per level.

namespace {

using EmailReceipt::Message;
using Headers = QHash<QString, QString>;

enum class TransferEncoding { none, base64, quotedPrintable };

// A header block and the body after it.
struct MailPart {
    QByteArrayView head;
    QByteArrayView body;
};

// Splits at the first empty line, with LF or CR LF line ends; without one all is header.
MailPart splitAtEmptyLine(QByteArrayView bytes)
{
    for (qsizetype lf = bytes.indexOf('\n'); lf >= 0; lf = bytes.indexOf('\n', lf + 1)) {
        qsizetype bodyStart = -1;
        if (lf + 1 < bytes.size() && bytes[lf + 1] == '\n')
            bodyStart = lf + 2;
        else if (lf + 2 < bytes.size() && bytes[lf + 1] == '\r' && bytes[lf + 2] == '\n')
            bodyStart = lf + 3;
        if (bodyStart < 0)
            continue;
        QByteArrayView head = bytes.first(lf);
        if (head.endsWith('\r'))
            head.chop(1);
        return { head, bytes.sliced(bodyStart) };
    }
    return { bytes, {} };
}

QByteArray withLineFeeds(QByteArrayView bytes)
{
    return bytes.toByteArray().replace("\r\n", "\n");
}

QString textOf(QByteArrayView bytes)
{
    return QString::fromUtf8(withLineFeeds(bytes));
}

// Base64 with white space removed and nothing else forgiven: anything else gives no bytes.
QByteArray base64Content(QByteArrayView body)
{
    QByteArray compact;
    compact.reserve(body.size());
    for (const char c : body) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            compact += c;
    }
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

TransferEncoding transferEncoding(const Headers& headers)
{
    const QString encoding = headers.value(u"content-transfer-encoding"_s).toLower();
    if (encoding.contains(u"base64"_s))
        return TransferEncoding::base64;
    if (encoding.contains(u"quoted-printable"_s))
        return TransferEncoding::quotedPrintable;
    return TransferEncoding::none;
}

// A text part's text, read in the charset its type declares (UTF-8 when it declares none).
QString textContent(QByteArrayView body, TransferEncoding encoding, const QString& type)
{
    const QString charset = EmailReceipt::parameter(type, u"charset").value_or(QString());
    switch (encoding) {
    case TransferEncoding::base64:
        return EmailReceipt::textInCharset(base64Content(body), charset);
    case TransferEncoding::quotedPrintable:
        return EmailReceipt::textInCharset(EmailReceipt::quotedPrintableBytes(withLineFeeds(body)), charset);
    case TransferEncoding::none:
        return EmailReceipt::textInCharset(withLineFeeds(body), charset);
    }
    return {};
}

// An attachment's bytes. The line break before a delimiter belongs to the delimiter, not to the
// file, so it is left off; quoted-printable gives bytes as they were encoded.
QByteArray attachmentContent(QByteArrayView body, TransferEncoding encoding, bool delimited)
{
    if (encoding == TransferEncoding::base64)
        return base64Content(body);
    if (delimited && body.endsWith('\n'))
        body.chop(body.endsWith("\r\n") ? 2 : 1);
    if (encoding == TransferEncoding::none)
        return body.toByteArray();
    QByteArray encoded = withLineFeeds(body);
    if (delimited && encoded.endsWith('='))
        encoded.chop(1); // a soft line break just before the delimiter
    return EmailReceipt::quotedPrintableBytes(encoded);
}

class Walker {
public:
    explicit Walker(Message& message)
        : m_message(message)
    {
    }

    // Adds one entity, with its children, to the message. `depth` counts the multipart levels
    // above it; `delimited` says a delimiter line follows its body.
    void walk(const Headers& headers, QByteArrayView body, int depth, bool delimited)
    {
        const QString type = headers.value(u"content-type"_s, u"text/plain"_s);
        const QString lowerType = type.toLower();
        if (lowerType.startsWith(u"multipart/"_s)) {
            if (const std::optional<QString> boundary = EmailReceipt::parameter(type, u"boundary")) {
                if (depth < EmailReceipt::kDeepestNesting)
                    walkChildren(body, *boundary, depth + 1);
                return;
            }
        }

        const TransferEncoding encoding = transferEncoding(headers);
        const std::optional<QString> name = EmailReceipt::partName(headers.value(u"content-disposition"_s), type);

        if (lowerType.startsWith(u"application/pdf"_s) || lowerType.startsWith(u"image/"_s)
            || (name && name->toLower().endsWith(u".pdf"_s))) {
            if (m_message.attachments.size() < EmailReceipt::kMostAttachments) {
                m_message.attachments.append({ EmailReceipt::attachmentFileName(name, lowerType),
                    attachmentContent(body, encoding, delimited), lowerType });
            }
        } else if (lowerType.startsWith(u"text/plain"_s)) {
            // A plain part of nothing but white space is as good as none: it must not keep out the
            // HTML alternative that holds the message.
            const QString text = textContent(body, encoding, type);
            if (!text.trimmed().isEmpty())
                appendBodyText(text);
        } else if (lowerType.startsWith(u"text/html"_s)) {
            if (m_message.bodyText.isEmpty())
                appendBodyText(EmailReceipt::stripHTML(textContent(body, encoding, type)));
        }
    }

private:
    // Splits the body at every "--" and boundary; the preamble before the first and everything
    // from the closing delimiter on are ignored.
    void walkChildren(QByteArrayView body, const QString& boundary, int depth)
    {
        const QByteArray delimiter = "--" + boundary.toUtf8();
        // memmem searches in linear time whatever the delimiter and the body hold.
        const auto find = [&](qsizetype from) -> qsizetype {
            const void* hit = ::memmem(
                body.data() + from, size_t(body.size() - from), delimiter.constData(), size_t(delimiter.size()));
            return hit ? static_cast<const char*>(hit) - body.data() : -1;
        };
        if (body.isEmpty())
            return;
        for (qsizetype at = find(0); at >= 0;) {
            const qsizetype start = at + delimiter.size();
            const qsizetype next = find(start);
            QByteArrayView piece = body.sliced(start, (next < 0 ? body.size() : next) - start);
            if (piece.startsWith("--"))
                return;
            if (piece.startsWith('\n'))
                piece = piece.sliced(1);
            else if (piece.startsWith("\r\n"))
                piece = piece.sliced(2);
            const MailPart part = splitAtEmptyLine(piece);
            walk(EmailReceipt::headers(textOf(part.head)), part.body, depth, next >= 0);
            at = next;
        }
    }

    void appendBodyText(const QString& text)
    {
        const qsizetype room = EmailReceipt::kLongestBodyText - m_message.bodyText.size();
        if (room <= 0)
            return;
        m_message.bodyText += QStringView(text).first(std::min(room, text.size()));
        if (m_message.bodyText.size() < EmailReceipt::kLongestBodyText)
            m_message.bodyText += u'\n';
    }

    Message& m_message;
};

} // namespace

EmailReceipt::Message EmailReceipt::parse(const QByteArray& data)
{
    Message message;
    const MailPart top = splitAtEmptyLine(data);
    const Headers map = headers(textOf(top.head));
    message.subject = decodeHeader(map.value(u"subject"_s));
    message.from = decodeHeader(map.value(u"from"_s));
    if (map.contains(u"date"_s))
        message.date = parseRFCDate(map.value(u"date"_s));
    Walker(message).walk(map, top.body, 0, false);
    TextRules::keep(message);
    return message;
}
