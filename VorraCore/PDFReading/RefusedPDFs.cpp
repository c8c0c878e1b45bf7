#include "RefusedPDFs.h"

#include "Support/AtomicFile.h"
#include "Support/FileError.h"
#include "Support/HexDigit.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kRefusalsForm = "Vorra refused PDFs 1";
constexpr qsizetype kDigestLength = 32;
// How much of the file is read at a time, from its end back.
constexpr qint64 kPieceFromTheEnd = 64 * 1024;
// Longer than any line of a digest, blanks around it included: a line so long is passed over.
constexpr qsizetype kLongestDigestLine = 4096;

// The digest a line holds, when it is one: its hexadecimal digits in either case, and nothing but
// blanks around them.
std::optional<QByteArray> digestOf(QByteArrayView line)
{
    const QByteArrayView digits = line.trimmed();
    if (digits.size() != 2 * kDigestLength)
        return std::nullopt;
    QByteArray digest(kDigestLength, Qt::Uninitialized);
    for (qsizetype i = 0; i < kDigestLength; ++i) {
        const int high = hexDigitValue(digits[2 * i]);
        const int low = hexDigitValue(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        digest[i] = char(high << 4 | low);
    }
    return digest;
}

// Where the last line of `piece` that ends before `end` ends: at a line feed or a carriage return,
// either of which ends a line; -1 when none stands before it.
qsizetype lastLineEnd(QByteArrayView piece, qsizetype end)
{
    for (qsizetype at = end - 1; at >= 0; --at) {
        if (piece[at] == '\n' || piece[at] == '\r')
            return at;
    }
    return -1;
}

// The bytes of the file open as `descriptor` from `from` to `size`.
QByteArray readFrom(int descriptor, qint64 from, qint64 size)
{
    QByteArray bytes(size - from, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::pread(descriptor, bytes.data() + filled, size_t(bytes.size() - filled), from + filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace

RefusedPDFs::RefusedPDFs(QString path)
    : m_path(std::move(path))
{
}

QByteArray RefusedPDFs::digest(QByteArrayView pdf)
{
    return QCryptographicHash::hash(pdf, QCryptographicHash::Sha256);
}

bool RefusedPDFs::contains(const QByteArray& digest)
{
    const QMutexLocker locked(&m_lock);
    load();
    return m_known.contains(digest);
}

void RefusedPDFs::add(const QByteArray& digest)
{
    const QMutexLocker locked(&m_lock);
    load();
    m_forgotten.remove(digest);
    m_order.removeAll(digest);
    m_order.append(digest);
    m_known.insert(digest);
    write();
}

void RefusedPDFs::forget(const QByteArray& digest)
{
    const QMutexLocker locked(&m_lock);
    load();
    if (!m_known.remove(digest))
        return;
    m_order.removeAll(digest);
    m_forgotten.insert(digest);
    ++m_forgettings;
    write();
}

void RefusedPDFs::writePending()
{
    const QMutexLocker locked(&m_lock);
    if (m_unwritten)
        write();
}

void RefusedPDFs::write()
{
    m_unwritten = false;
    if (m_path.isEmpty())
        return;
    // What the file holds now comes first: another program may have added to it since it was read.
    // What is remembered here follows it, newest last.
    QList<QByteArray> merged = readFile(m_path);
    merged.removeIf([this](const QByteArray& held) { return m_known.contains(held) || m_forgotten.contains(held); });
    merged += m_order;
    if (merged.size() > kMostKept)
        merged.remove(0, merged.size() - kMostKept);
    m_order = merged;
    m_known = QSet<QByteArray>(m_order.cbegin(), m_order.cend());
    QList<QByteArray> lines { kRefusalsForm + '\n' };
    for (const QByteArray& kept : std::as_const(m_order))
        lines.append(kept.toHex() + '\n');
    try {
        // Only into a folder that is there: the books' folder is made by the books, not here.
        if (!QFileInfo(QFileInfo(m_path).absolutePath()).isDir())
            throw FileError(QString());
        writeFileAtomically(m_path, lines, AtLink::replace);
    } catch (const std::exception&) {
        // Remembered while the program runs all the same, and written once it can be.
        m_unwritten = true;
    }
}

void RefusedPDFs::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_path.isEmpty())
        return;
    m_order = readFile(m_path);
    m_known = QSet<QByteArray>(m_order.cbegin(), m_order.cend());
}

QList<QByteArray> RefusedPDFs::readFile(const QString& path)
{
    // Only a file of its own: a link in its place is none of the program's, and a pipe named so
    // would be waited on without end.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat status { };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return {};
    }
    // Back from its end a piece at a time, the newest first, each digest where it came last, up to
    // the most kept, its lines ended by line feeds, carriage returns or both; anything else on a line
    // of its own (the line of the form, a line damaged or cut off, a stretch of any length with no
    // line end) is passed over, never taken for the end of the memory. A line is held only while it
    // could still be a digest's.
    QList<QByteArray> newestFirst;
    QSet<QByteArray> seen;
    const auto take = [&newestFirst, &seen](QByteArrayView line) {
        const std::optional<QByteArray> digest = digestOf(line);
        if (digest && !seen.contains(*digest)) {
            seen.insert(*digest);
            newestFirst.append(*digest);
        }
    };
    QByteArray line; // the part of the line being read that came after the piece before it
    bool tooLong = false;
    qint64 end = status.st_size;
    while (end > 0 && newestFirst.size() < kMostKept) {
        const qint64 from = std::max<qint64>(end - kPieceFromTheEnd, 0);
        const QByteArray piece = readFrom(descriptor, from, end);
        if (piece.size() != end - from)
            break; // what it holds now is less than it held when it was looked at
        for (qsizetype lineEnd = piece.size(); newestFirst.size() < kMostKept;) {
            const qsizetype feed = lastLineEnd(piece, lineEnd);
            const QByteArrayView part = QByteArrayView(piece).sliced(feed + 1, lineEnd - feed - 1);
            tooLong = tooLong || line.size() + part.size() > kLongestDigestLine;
            if (tooLong)
                line.clear();
            else
                line.prepend(part);
            if (feed < 0)
                break; // the line goes on in the piece before
            if (!tooLong)
                take(line);
            line.clear();
            tooLong = false;
            lineEnd = feed;
        }
        end = from;
    }
    ::close(descriptor);
    // The first line of the file ends where the file began.
    if (end == 0 && !tooLong && newestFirst.size() < kMostKept)
        take(line);
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}
