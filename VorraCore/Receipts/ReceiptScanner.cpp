#include "ReceiptScanner.h"

#include "LibraryStore/FolderOps.h"
#include "Receipts/EmailAttachmentFile.h"
#include "Receipts/ReceiptParser.h"
#include "Receipts/ReceiptReader.h"
#include "Receipts/ReceiptTextFields.h"
#include "Support/FileError.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace ReceiptScanner {

namespace {

// Mail services refuse messages far smaller than this; a larger file is no e-mail, and reading it
// whole would only exhaust memory.
constexpr qint64 kMaxMailBytes = 256 * 1024 * 1024;

QByteArray readMail(const QString& path)
{
    QFile file(path);
    // Only regular files: a pipe named like an e-mail would be read without end.
    if (!QFileInfo(path).isFile())
        throw FileError(FolderOps::describe(path, u"Not a regular file"_s));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FolderOps::describe(path, file.errorString()));
    if (file.size() > kMaxMailBytes)
        throw FileError(FolderOps::describe(path, u"Too large to be an e-mail"_s));
    const QByteArray bytes = file.read(kMaxMailBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileError(FolderOps::describe(path, file.errorString()));
    if (bytes.size() > kMaxMailBytes)
        throw FileError(FolderOps::describe(path, u"Too large to be an e-mail"_s));
    return bytes;
}

bool foundAnything(const ReceiptGuess& guess)
{
    return !guess.vendor.isEmpty() || guess.date || guess.total;
}

// The body's guess fills what the attachments left open. The vendor never comes from the body;
// the total is the body's whether or not it found one.
void fillFromBody(ReceiptGuess& guess, const ReceiptGuess& body)
{
    if (!guess.tax)
        guess.tax = body.tax;
    if (guess.taxSplit.total() == 0)
        guess.taxSplit = body.taxSplit;
    if (!guess.date)
        guess.date = body.date;
    if (guess.gstin.isEmpty())
        guess.gstin = body.gstin;
    if (!guess.currency)
        guess.currency = body.currency;
    if (guess.text.isEmpty())
        guess.text = body.text;
    guess.total = body.total;
}

} // namespace

Result scanMail(const EmailReceipt::Message& mail, const QString& mailPath, DateOrder order, const Day& today,
    const BoundedPDF::Limits& limits)
{
    BoundedPDF::Limits shared = limits;
    if (shared.deadline.isForever())
        shared.deadline = QDeadlineTimer(std::chrono::seconds(limits.waitSeconds));
    Result result;
    for (const EmailReceipt::Part& attachment : mail.attachments) {
        // On disk only while it is read; its name's extension decides how it is read.
        const EmailAttachmentFile file(attachment);
        // Only until one attachment gives something, or the time for the message is up; a damaged
        // one, or one left unread, is still attached.
        if (!foundAnything(result.guess) && !shared.deadline.hasExpired()) {
            try {
                result.guess = ReceiptParser::parse(ReceiptReader::lines(file.path(), shared), order, today);
            } catch (const std::exception&) {
            }
        }
        result.files.append({ attachment.name, attachment.data, std::nullopt });
    }

    if (!result.guess.total && !mail.bodyText.isEmpty()) {
        const ReceiptGuess body = ReceiptParser::parse(mail.bodyText.split(u'\n'), order, today);
        fillFromBody(result.guess, body);
    }
    const QString sender = EmailReceipt::senderName(mail.from);
    if (!sender.isEmpty())
        result.guess.vendor = sender;
    if (!result.guess.date)
        result.guess.date = mail.date;
    if (result.files.isEmpty())
        result.files.append({ QFileInfo(mailPath).fileName(), std::nullopt, mailPath });
    TextRules::keep(result.guess);
    return result;
}

Result scan(const QString& path, DateOrder order, const Day& today, const BoundedPDF::Limits& limits)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"eml"_s || extension == u"emlx"_s) {
        const QByteArray mail = readMail(path);
        // A file named like an e-mail that is none (another mail program's own format, say) would
        // only give made-up figures read from its bytes.
        if (!EmailReceipt::beginsWithHeaders(mail))
            throw ReceiptReader::ReadError(ReceiptReader::ReadError::Kind::notAnEmail);
        return scanMail(EmailReceipt::parse(mail), path, order, today, limits);
    }

    Result result;
    result.guess = ReceiptParser::parse(ReceiptReader::lines(path, limits), order, today);
    TextRules::keep(result.guess);
    result.files.append({ QFileInfo(path).fileName(), std::nullopt, path });
    return result;
}

} // namespace ReceiptScanner
