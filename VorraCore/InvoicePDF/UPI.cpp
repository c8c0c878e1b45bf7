#include "InvoicePDF.h"

#include "Money/MoneyFormat.h"

#include "Support/Graphemes.h"
#include "Support/TextTrim.h"
#include "Support/UnseenText.h"
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <qrencode.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A query name or value, percent-encoded as UTF-8: everything but the unreserved characters and
// "@" (which payment apps expect to see as it is in the UPI ID). "+", "&" and "=" are encoded, so no
// reader mistakes them for a blank or a separator.
QString queryPart(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "@"));
}

} // namespace

namespace UPI {

bool isValidVPA(const QString& text)
{
    // Anchored at the very end: an ID that ends in a line break is refused.
    static const QRegularExpression pattern(u"\\A[A-Za-z0-9.\\-_]{2,256}@[A-Za-z][A-Za-z0-9]{1,64}\\z"_s);
    return pattern.match(trimmedHorizontally(text).toString()).hasMatch();
}

QString link(const QString& vpa, const QString& payee, qint64 amountMinor, const QString& note)
{
    // The payment app shows the payee and the note as the person paying reads them: nothing no one
    // sees goes with them.
    const QString seenNote = UnseenText::asOneLine(note, UnseenText::Kind::code);
    const QList<std::pair<QString, QString>> items = {
        { u"pa"_s, trimmedHorizontally(vpa).toString() },
        { u"pn"_s, UnseenText::asOneLine(payee) },
        { u"am"_s, MoneyFormat::plain(amountMinor, Currency::inr()) },
        { u"cu"_s, u"INR"_s },
        { u"tn"_s, Graphemes::first(seenNote, 60).toString() },
    };
    QString query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty())
            query += u'&';
        query += queryPart(name) + u'=' + queryPart(value);
    }
    return u"upi://pay?"_s + query;
}

} // namespace UPI

namespace QRCode {

std::optional<QImage> image(const QString& text, double scale)
{
    if (!std::isfinite(scale) || scale < 1 || scale > 64)
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    QRcode* code = QRcode_encodeData(
        int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M);
    if (!code)
        return std::nullopt;
    // One module of white all round, as the reader needs a quiet edge even where the page around
    // the code is not white.
    const int modules = code->width + 2;
    const int pixel = int(scale);
    QImage picture(modules * pixel, modules * pixel, QImage::Format_RGB32);
    if (picture.isNull()) {
        QRcode_free(code);
        return std::nullopt;
    }
    picture.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (int row = 0; row < code->width; ++row) {
        for (int col = 0; col < code->width; ++col) {
            if (!(code->data[row * code->width + col] & 1))
                continue;
            for (int dy = 0; dy < pixel; ++dy) {
                QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine((row + 1) * pixel + dy));
                std::fill(line + (col + 1) * pixel, line + (col + 2) * pixel, black);
            }
        }
    }
    QRcode_free(code);
    return picture;
}

} // namespace QRCode
