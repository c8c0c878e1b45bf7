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

// Reads in the helper process; absent when the helper could not be started.
std::optional<Reading> readInHelper(const QString& helper, const QByteArray& request, const Limits& limits)
{
    // The wait and the processor time end with the deadline at the latest.
    qint64 waitMilliseconds = qint64(limits.waitSeconds) * 1000;
    int processorSeconds = limits.processorSeconds;
    if (!limits.deadline.isForever()) {
        const qint64 remaining = std::max<qint64>(0, limits.deadline.remainingTime());
        waitMilliseconds = std::min(waitMilliseconds, remaining);
        processorSeconds = int(std::clamp<qint64>((remaining + 999) / 1000, 1, processorSeconds));
    }
    QProcess process;
    process.setProgram(helper);
    process.setArguments(
        { u"--memory"_s, QString::number(limits.memoryBytes), u"--seconds"_s, QString::number(processorSeconds) });
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(10'000))
        return std::nullopt;
    process.write(request);
    process.closeWriteChannel();
    if (!process.waitForFinished(int(waitMilliseconds))) {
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
    // The checks made here count against the reading's time as the helper's reading does: by the
    // deadline, or else within the wait.
    Limits bounded = limits;
    if (bounded.deadline.isForever())
        bounded.deadline = QDeadlineTimer(std::chrono::seconds(limits.waitSeconds));
    if (bounded.deadline.hasExpired() || pdf.size() > PDFReadingWire::kLargestPDF || contentTooLarge(pdf))
        return tooComplex();
    // A page tree that loops is no PDF that can be opened; the PDF library would go round it until
    // the helper's processor time ran out.
    switch (pageTree(pdf, bounded.deadline)) {
    case PageTree::sound:
        break;
    case PageTree::loops:
        return {};
    case PageTree::tooComplex:
        return tooComplex();
    }
    const PDFReadingWire::Request request { pdf, textPages, pictures };
    static const QString installed = helperProgram();
    const QString helper = limits.helper.isEmpty() ? installed : limits.helper;
    // Without the helper the file is not read at all: in this process, a file that passed the first
    // guard could still take minutes and gigabytes, or end the program.
    if (helper.isEmpty())
        return { Outcome::noReader, 0, {}, {} };
    if (bounded.deadline.hasExpired())
        return tooComplex();
    if (std::optional<Reading> reading = readInHelper(helper, PDFReadingWire::encode(request), bounded))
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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > PDFReadingWire::kLargestPDF)
        return tooComplex();
    // As much as the file holds, and one byte more to see that it did not grow past the limit.
    const QByteArray bytes = file.read(file.size() + 1);
    if (bytes.size() > PDFReadingWire::kLargestPDF)
        return tooComplex();
    return read(bytes, textPages, pictures, limits);
}

} // namespace BoundedPDF
