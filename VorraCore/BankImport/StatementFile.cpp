#include "BankImport.h"
#include "StatementEncoding.h"
#include "StatementFormats.h"
#include "StatementText.h"
#include "Support/FileError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace BankImport {

namespace {

QString describe(const QString& path, const QString& reason)
{
    return path + u": "_s + reason;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The whole content of a regular file (links followed). A pipe or a device named like a statement
// would block the program for good, so it is refused before anything is read from it.
QByteArray readRegularFile(const QString& path)
{
    // Opening without blocking, so a pipe with no writer cannot hold us at the open itself.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw FileError(describe(path, systemReason(errno)));
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer { descriptor };

    struct stat status { };
    if (::fstat(descriptor, &status) != 0)
        throw FileError(describe(path, systemReason(errno)));
    if (!S_ISREG(status.st_mode))
        throw FileError(describe(path, u"Not a regular file"_s));
    // Refused before a byte is read; a file that grows while it is read is refused all the same.
    if (status.st_size > kLargestStatementBytes)
        throw ImportError(ImportError::Kind::tooLarge);
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);

    QByteArray bytes;
    if (status.st_size > 0)
        bytes.reserve(qsizetype(status.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(describe(path, systemReason(errno)));
        }
        bytes.append(buffer, qsizetype(count));
        if (bytes.size() > kLargestStatementBytes)
            throw ImportError(ImportError::Kind::tooLarge);
    }
    return bytes;
}

// A text from the file cut to the longest kept, at a character boundary.
void keepShort(QString& text)
{
    if (text.size() > kLongestLineText)
        text = StatementText::firstCharacters(text, kLongestLineText).toString();
}

void keepShort(std::optional<QString>& text)
{
    if (text)
        keepShort(*text);
}

} // namespace

QString statementText(const QByteArray& bytes)
{
    return decodeStatement(bytes).text;
}

Parsed read(const QString& path, DateOrder order, const Currency& currency, const Day& today)
{
    QByteArray bytes = readRegularFile(path);
    const DecodedStatement decoded = decodeStatement(bytes);
    const QString& text = decoded.text;
    // The readers of raw bytes (JSON) take UTF-8; a UTF-16 file reaches them as its text in UTF-8.
    if (decoded.encoding == TextEncoding::utf16LE || decoded.encoding == TextEncoding::utf16BE)
        bytes = text.toUtf8();
    const StatementFormat* format = formatOf(path, text);
    if (!format)
        throw ImportError(ImportError::Kind::unknownFormat);
    Parsed parsed = format->reader(bytes, text, order, currency, today);

    if (parsed.transactions.isEmpty())
        throw ImportError(ImportError::Kind::noRows);
    const QString name = QFileInfo(path).fileName();
    for (BankTransaction& line : parsed.transactions) {
        line.source = name;
        keepShort(line.text);
        keepShort(line.reference);
        keepShort(line.categoryHint);
        keepShort(line.counterparty);
    }
    return parsed;
}

} // namespace BankImport
