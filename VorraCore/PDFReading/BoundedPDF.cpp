#include "BoundedPDF.h"

#include "PDFCanvas/PDFPages.h"
#include "PDFReading/PDFReaderExit.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace BoundedPDF {

namespace {

const QString kHelperName = u"vorra-pdf-reader"_s;

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

Reading fromWire(const PDFReadingWire::Reading& wire)
{
    if (!wire.readable)
        return {};
    return { Outcome::read, wire.pageCount, wire.pages, wire.pictures };
}

Reading tooComplex()
{
    return { Outcome::tooComplex, 0, {}, {} };
}

// How much of the file is read, and of the request written to the helper, at a time.
constexpr qsizetype kPiece = 1024 * 1024;

// The limits with the moment the reading ends: its deadline, or else the end of its wait from now.
Limits withDeadline(const Limits& limits)
{
    Limits bounded = limits;
    if (bounded.deadline.isForever())
        bounded.deadline = QDeadlineTimer(std::chrono::seconds(limits.waitSeconds));
    return bounded;
}

// Writes bytes to the helper a piece at a time, each once the one before has gone, so that no more
// than a piece of them is ever copied on the way; false when the deadline passes first or the helper
// stops reading.
bool send(QProcess& process, QByteArrayView bytes, const QDeadlineTimer& until)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype piece = std::min(kPiece, bytes.size() - at);
        if (process.write(bytes.data() + at, piece) != piece)
            return false;
        at += piece;
        while (process.bytesToWrite() > 0) {
            if (until.hasExpired() || !process.waitForBytesWritten(int(std::max<qint64>(until.remainingTime(), 1))))
                return false;
        }
    }
    return true;
}

// Reads in the helper process; absent when the helper could not be started.
std::optional<Reading> readInHelper(const QString& helper, const PDFReadingWire::Request& request, const Limits& limits)
{
    // The wait and the processor time end with the deadline at the latest.
    qint64 waitMilliseconds = qint64(limits.waitSeconds) * 1000;
    int processorSeconds = limits.processorSeconds;
    if (!limits.deadline.isForever()) {
        const qint64 remaining = std::max<qint64>(0, limits.deadline.remainingTime());
        waitMilliseconds = std::min(waitMilliseconds, remaining);
        processorSeconds = int(std::clamp<qint64>((remaining + 999) / 1000, 1, processorSeconds));
    }
    const QDeadlineTimer until(waitMilliseconds);
    QProcess process;
    process.setProgram(helper);
    process.setArguments(
        { u"--memory"_s, QString::number(limits.memoryBytes), u"--seconds"_s, QString::number(processorSeconds) });
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(10'000))
        return std::nullopt;
    // The PDF goes from the bytes it was given, not from a request made of a copy of them. When the
    // helper stops reading, or the deadline passes, how the helper ends says what came of it.
    const PDFReadingWire::Framing framing = PDFReadingWire::framing(request);
    if (send(process, framing.before, until) && send(process, request.pdf, until))
        send(process, framing.after, until);
    process.closeWriteChannel();
    if (until.hasExpired() || !process.waitForFinished(int(std::max<qint64>(until.remainingTime(), 1)))) {
        process.kill();
        process.waitForFinished(10'000);
        return tooComplex();
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return tooComplex(); // ended by its limits (or by the reader failing on the file)
    switch (process.exitCode()) {
    case PDFReaderExit::read:
        break;
    case PDFReaderExit::badRequest:
        return Reading();
    default:
        return tooComplex();
    }
    const std::optional<PDFReadingWire::Reading> wire = PDFReadingWire::decodeReading(process.readAllStandardOutput());
    return wire ? fromWire(*wire) : Reading();
}

// The whole of a file of at most the largest PDF's size, read a piece at a time until the deadline:
// as much as it holds and one byte more, to see that it did not grow past its size. Absent when the
// deadline passes first; empty when it cannot be read.
std::optional<QByteArray> readWithin(QFile& file, const QDeadlineTimer& deadline)
{
    QByteArray bytes(file.size() + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        if (deadline.hasExpired())
            return std::nullopt;
        const qint64 count = file.read(bytes.data() + filled, std::min(kPiece, bytes.size() - filled));
        if (count < 0)
            return QByteArray();
        if (count == 0)
            break;
        filled += qsizetype(count);
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace

QString helperProgram()
{
    // Beside the running program, as it is installed; else where the build put it.
    const QString beside = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath() + u'/' + kHelperName;
    if (isProgram(beside))
        return beside;
#ifdef VORRA_PDF_READER_BUILT
    const QString built = QString::fromUtf8(VORRA_PDF_READER_BUILT);
    if (isProgram(built))
        return built;
#endif
    return {};
}

Reading read(const QByteArray& pdf, int textPages, const QList<std::pair<int, double>>& pictures, const Limits& limits)
{
    if (!PDFPages::looksLikePDF(pdf))
        return {};
    // The checks made here count against the reading's time as the helper's reading does, and end
    // by the deadline (or else the end of the wait): both share one count of their work.
    const Limits bounded = withDeadline(limits);
    CheckWork work(bounded.deadline);
    if (bounded.deadline.hasExpired() || pdf.size() > PDFReadingWire::kLargestPDF || contentTooLarge(pdf, work))
        return tooComplex();
    // A page tree that loops is no PDF that can be opened; the PDF library would go round it until
    // the helper's processor time ran out.
    switch (pageTree(pdf, work)) {
    case PageTree::sound:
        break;
    case PageTree::loops:
        return {};
    case PageTree::tooComplex:
        return tooComplex();
    }
    static const QString installed = helperProgram();
    const QString helper = limits.helper.isEmpty() ? installed : limits.helper;
    // Without the helper the file is not read at all: in this process, a file that passed the first
    // guard could still take minutes and gigabytes, or end the program.
    if (helper.isEmpty())
        return { Outcome::noReader, 0, {}, {} };
    if (bounded.deadline.hasExpired())
        return tooComplex();
    if (std::optional<Reading> reading = readInHelper(helper, { pdf, textPages, pictures }, bounded))
        return *reading;
    return { Outcome::noReader, 0, {}, {} };
}

Reading readFile(
    const QString& path, int textPages, const QList<std::pair<int, double>>& pictures, const Limits& limits)
{
    // A pipe or a device named like a PDF would be read without end.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    if (file.size() > PDFReadingWire::kLargestPDF)
        return tooComplex();
    // Reading a large file takes time of its own, which the deadline bounds too.
    const Limits bounded = withDeadline(limits);
    const std::optional<QByteArray> bytes = readWithin(file, bounded.deadline);
    if (!bytes || bytes->size() > PDFReadingWire::kLargestPDF)
        return tooComplex();
    return read(*bytes, textPages, pictures, bounded);
}

} // namespace BoundedPDF
