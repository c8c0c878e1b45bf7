#include "ReceiptDigestCache.h"

#include "Support/AtomicFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kDigestsForm = "Vorra receipt digests 2\n";
const QByteArray kEnd = "end ";
// Longer than any line the program writes (a stored path of the longest names, each byte written
// as three): a line so long is damage.
constexpr qint64 kLongestEntryLine = 64 * 1024;

QByteArray checksum(const QCryptographicHash& hash)
{
    return hash.result().toHex();
}

std::optional<qint64> numberOf(const QByteArray& text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok && number >= 0 ? std::optional(number) : std::nullopt;
}

// The entry a line holds (without its line feed); absent when it is none.
std::optional<ReceiptDigestCache::Entry> entryOf(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 4 || fields[0].size() != 2 * FileDigest::kLength)
        return std::nullopt;
    const QByteArray digest = QByteArray::fromHex(fields[0]);
    const std::optional<qint64> size = numberOf(fields[1]);
    const std::optional<qint64> changedNs = numberOf(fields[2]);
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[3]));
    // fromHex passes over what is no digit: only a digest read back as it was written is one.
    if (digest.size() != FileDigest::kLength || digest.toHex() != fields[0].toLower() || !size || !changedNs
        || path.isEmpty())
        return std::nullopt;
    return ReceiptDigestCache::Entry { path, { *size, *changedNs, digest } };
}

QByteArray lineOf(const ReceiptDigestCache::Entry& entry)
{
    return entry.content.digest.toHex() + ' ' + QByteArray::number(entry.content.size) + ' '
        + QByteArray::number(entry.content.changedNs) + ' ' + entry.storedPath.toUtf8().toPercentEncoding() + '\n';
}

} // namespace

namespace ReceiptDigestCache {

QList<Entry> read(const QString& path, const std::function<bool(const Entry&)>& wanted)
{
    // Only a file of its own: a link in its place is none of the program's, and a pipe named so
    // would be waited on without end.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat status { };
    QFile file;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    QList<Entry> entries;
    for (bool first = true;; first = false) {
        const QByteArray line = file.readLine(kLongestEntryLine);
        if (!line.endsWith('\n'))
            return {}; // cut short, or a line too long
        if (first) {
            if (line != kDigestsForm)
                return {};
        } else if (line.startsWith(kEnd)) {
            // The end holds the digest of all before it, and nothing follows it.
            if (line.sliced(kEnd.size()).chopped(1) != checksum(hash) || !file.atEnd())
                return {};
            return entries;
        } else {
            const std::optional<Entry> entry = entryOf(line.chopped(1));
            if (!entry)
                return {};
            if (wanted(*entry))
                entries.append(*entry);
        }
        hash.addData(line);
    }
}

bool write(const QString& path, const QList<Entry>& entries)
{
    // Only into a folder that is there: the books' folder is made by the books, not here.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return false;
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    QList<QByteArray> lines { kDigestsForm };
    lines.reserve(entries.size() + 2);
    hash.addData(kDigestsForm);
    for (const Entry& entry : entries) {
        lines.append(lineOf(entry));
        hash.addData(lines.last());
    }
    lines.append(kEnd + checksum(hash) + '\n');
    try {
        writeFileAtomically(path, lines, AtLink::replace);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace ReceiptDigestCache
