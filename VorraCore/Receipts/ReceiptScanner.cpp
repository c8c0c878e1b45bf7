#include "ReceiptScanner.h"

#include "Receipts/ReceiptParser.h"
#include "Receipts/ReceiptReader.h"
#include "Support/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace ReceiptScanner {

namespace {

// Leaves room for the prefix within the 255 bytes a file name may take.
constexpr qsizetype kMaxNameBytes = 200;

// The attachment's name as part of a file name in the temporary folder. The name comes from the
// message, so it may hold "/" to climb out of the folder: every separator becomes "_". A name too
// long for the file system is shortened before its extension, which decides how it is read.
QString safeName(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe) {
        if (c == u'/' || c == u'\\' || c == QChar(0))
            c = u'_';
    }
    if (safe.toUtf8().size() <= kMaxNameBytes)
        return safe;
    const QString suffix = QFileInfo(safe).suffix();
    QString extension = suffix.isEmpty() || suffix.size() > 16 ? QString() : u"."_s + suffix;
    QString stem = safe.first(safe.size() - extension.size());
    while (!stem.isEmpty() && (stem + extension).toUtf8().size() > kMaxNameBytes)
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    return stem + extension;
}

// The attachment in a file of its own, named so that its extension decides how it is read and the
// random part keeps two readings apart. NewOnly refuses a file someone placed there beforehand.
QString writeTemporary(const MailContent::Attachment& attachment)
{
    // An unusable temporary folder (TMPDIR naming nothing) comes back empty; the file would then
    // land in the working folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        throw FileError(u"The temporary folder isn’t available."_s);
    const QString random = QUuid::createUuid().toString(QUuid::WithoutBraces).first(8).toUpper();
    const QString path = QDir(folder).filePath(u"vorra-eml-"_s + random + u"-"_s + safeName(attachment.name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw FileError(u"The file “%1” couldn’t be saved: %2"_s.arg(QFileInfo(path).fileName(), file.errorString()));
    if (file.write(attachment.data) != attachment.data.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        QFile::remove(path);
        throw FileError(u"The file “%1” couldn’t be saved: %2"_s.arg(QFileInfo(path).fileName(), reason));
    }
    file.close();
    return path;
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

Result scanMail(const MailContent& mail, const QString& mailPath, DateOrder order, const Day& today)
{
    Result result;
    for (const MailContent::Attachment& attachment : mail.attachments) {
        const QString path = writeTemporary(attachment);
        struct Remover {
            QString path;
            ~Remover() { QFile::remove(path); }
        } remover { path };
        // Only until one attachment gives something; a damaged one is still attached, just not read.
        if (!foundAnything(result.guess)) {
            try {
                result.guess = ReceiptParser::parse(ReceiptReader::lines(path), order, today);
            } catch (const std::exception&) {
            }
        }
        result.files.append({ attachment.name, attachment.data, std::nullopt });
    }

    if (!result.guess.total && !mail.bodyText.isEmpty()) {
        const ReceiptGuess body = ReceiptParser::parse(mail.bodyText.split(u'\n'), order, today);
        fillFromBody(result.guess, body);
    }
    if (!mail.senderName.isEmpty())
        result.guess.vendor = mail.senderName;
    if (!result.guess.date)
        result.guess.date = mail.date;
    if (result.files.isEmpty())
        result.files.append({ QFileInfo(mailPath).fileName(), std::nullopt, mailPath });
    return result;
}

Result scan(const QString& path, DateOrder order, const Day& today)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"eml"_s || extension == u"emlx"_s) {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            throw FileError(u"The file “%1” couldn’t be opened."_s.arg(QFileInfo(path).fileName()));
        // Saved e-mails are taken apart by the e-mail reader, which is not part of this build yet;
        // until it is, they are refused like any other file that cannot be read.
        throw ReceiptReader::ReadError(ReceiptReader::ReadError::Kind::unreadable);
    }

    Result result;
    result.guess = ReceiptParser::parse(ReceiptReader::lines(path), order, today);
    result.files.append({ QFileInfo(path).fileName(), std::nullopt, path });
    return result;
}

} // namespace ReceiptScanner
