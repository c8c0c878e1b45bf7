#include "BoundedPDF.h"

#include "PDFCanvas/PDFPages.h"
#include "PDFReading/PDFChecks.h"
#include "PDFReading/PDFReaderExit.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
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

Reading withOutcome(Outcome outcome)
{
    return { outcome, 0, {}, {} };
}

// How a reading ended that gave no picture or text: too complex, and whether by what the file holds.
struct Refusal {
    bool byTheFile = false;
};

// What a reading in the helper came to: a reading, or a refusal.
struct Answer {
    Reading reading;
    std::optional<Refusal> refusal; // of a reading too complex
};

Answer refused(bool byTheFile)
{
    return { withOutcome(Outcome::tooComplex), Refusal { byTheFile } };
}

// How much of the file is read, and of the request written to the helper, at a time.
constexpr qsizetype kPiece = 1024 * 1024;
// How long the program waits on the helper at a time before it looks whether the reading is still
// wanted.
constexpr int kLookMilliseconds = 100;

// The limits with the moment the reading ends: its deadline, or else the end of its wait from now.
Limits withDeadline(const Limits& limits)
{
    Limits bounded = limits;
    if (bounded.deadline.isForever())
        bounded.deadline = QDeadlineTimer(std::chrono::seconds(limits.waitSeconds));
    return bounded;
}

// The limits of a reading that waited so long for its turn: a deadline it was given moves on by as
// much, as the wait is none of the reading's.
Limits afterTurn(const Limits& limits, qint64 waitedMilliseconds)
{
    Limits moved = limits;
    if (!moved.deadline.isForever())
        moved.deadline += waitedMilliseconds;
    return moved;
}

// Whether a reading with these limits has the helper's standard memory, or more: running out of it,
// or failing on the file for want of it, is then the file's doing alone.
bool standardMemory(const Limits& limits)
{
    return limits.memoryBytes >= Limits().memoryBytes;
}

// What the helper's ending says of the reading, once it ended of itself.
Answer ending(QProcess& process, const Limits& limits)
{
    // A signal the helper raised on itself ends it with an exit of its own: one that ended it was
    // sent from outside, by the system's memory killer or another program, and says nothing of the
    // file.
    if (process.exitStatus() != QProcess::NormalExit)
        return refused(false);
    switch (process.exitCode()) {
    case PDFReaderExit::read:
        break;
    case PDFReaderExit::badRequest:
        return { Reading(), std::nullopt };
    case PDFReaderExit::outOfMemory:
    case PDFReaderExit::failed:
        return refused(standardMemory(limits));
    default:
        // Its processor time run out (which the file's own measure, within its bounds, does not
        // explain, and a busy machine uses up sooner), or an ending it never gives.
        return refused(false);
    }
    const std::optional<PDFReadingWire::Reading> wire = PDFReadingWire::decodeReading(process.readAllStandardOutput());
    return { wire ? fromWire(*wire) : Reading(), std::nullopt };
}

// Waits on the helper until it has written what it was given or finished, the deadline passes or
// the reading is dropped, a look at a time; true when it is done.
template <typename Done>
bool waitOn(QProcess& process, const QDeadlineTimer& until, const Interest& interest, Done done)
{
    while (!done()) {
        if (until.hasExpired() || interest.dropped() || process.state() == QProcess::NotRunning)
            return done();
        const int look = int(std::clamp<qint64>(until.remainingTime(), 1, kLookMilliseconds));
        if (process.bytesToWrite() > 0)
            process.waitForBytesWritten(look);
        else
            process.waitForFinished(look);
    }
    return true;
}

// Writes bytes to the helper a piece at a time, each once the one before has gone, so that no more
// than a piece of them is ever copied on the way; false when the deadline passes first, the
// reading is dropped or the helper stops reading.
bool send(QProcess& process, QByteArrayView bytes, const QDeadlineTimer& until, const Interest& interest)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype piece = std::min(kPiece, bytes.size() - at);
        if (process.write(bytes.data() + at, piece) != piece)
            return false;
        at += piece;
        if (!waitOn(process, until, interest, [&process] { return process.bytesToWrite() == 0; }))
            return false;
    }
    return true;
}

// Reads in the helper process; absent when the helper could not be started.
std::optional<Answer> readInHelper(const QString& helper, const PDFReadingWire::Request& request, const Limits& limits)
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
    if (send(process, framing.before, until, limits.interest) && send(process, request.pdf, until, limits.interest))
        send(process, framing.after, until, limits.interest);
    process.closeWriteChannel();
    const bool finished
        = waitOn(process, until, limits.interest, [&process] { return process.state() == QProcess::NotRunning; });
    if (!finished) {
        process.kill();
        process.waitForFinished(10'000);
        if (limits.interest.dropped())
            return Answer { withOutcome(Outcome::dropped), std::nullopt };
        return refused(false); // stopped at the wait, which a busy machine stretches
    }
    return ending(process, limits);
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

// The digest of the bytes, a piece at a time within the work of the checks; absent once it ends.
std::optional<QByteArray> digestWithin(QByteArrayView pdf, CheckWork& work)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qsizetype at = 0; at < pdf.size(); at += kPiece) {
        const QByteArrayView piece = pdf.sliced(at, std::min(kPiece, pdf.size() - at));
        if (!work.spend(piece.size()))
            return std::nullopt;
        hash.addData(piece);
    }
    if (work.ended())
        return std::nullopt;
    return hash.result();
}

// The checks and the helper's reading, once the reading has its turn and its deadline.
Answer readInTurn(
    const QByteArray& pdf, int textPages, const QList<std::pair<int, double>>& pictures, const Limits& bounded)
{
    // The checks made here count against the reading's time as the helper's reading does, and end
    // by the deadline: they share one count of their work.
    CheckWork work(bounded.deadline);
    if (bounded.deadline.hasExpired() || pdf.size() > PDFReadingWire::kLargestPDF)
        return refused(false);
    const TreeBounds bounds;
    PDFObjects::Objects objects(pdf, { bounds.largestObjectStream, bounds.objectStreamBytes }, work);
    const Checked checked = check(objects, bounds, kLargestStream, kLargestContent);
    // What the checks' bounds refuse is the file's; what the deadline ends is the machine's.
    if (checked.contentTooLarge)
        return refused(!work.ended());
    // A page tree that loops is no PDF that can be opened; the PDF library would go round it until
    // the helper's processor time ran out.
    switch (checked.tree) {
    case PageTree::sound:
        break;
    case PageTree::loops:
        return { Reading(), std::nullopt };
    case PageTree::tooComplex:
        return refused(!work.ended());
    }
    static const QString installed = helperProgram();
    const QString helper = bounded.helper.isEmpty() ? installed : bounded.helper;
    // Without the helper the file is not read at all: in this process, a file that passed the first
    // guard could still take minutes and gigabytes, or end the program.
    if (helper.isEmpty())
        return { withOutcome(Outcome::noReader), std::nullopt };
    if (bounded.deadline.hasExpired())
        return refused(false);
    if (std::optional<Answer> answer = readInHelper(helper, { pdf, textPages, pictures }, bounded))
        return *answer;
    return { withOutcome(Outcome::noReader), std::nullopt };
}

// Reads the bytes in the turn taken: a file remembered as refused is refused at once, unless it is
// to be read again; one refused now by what it holds is remembered, and one read after all forgotten.
Reading readBytes(
    const QByteArray& pdf, int textPages, const QList<std::pair<int, double>>& pictures, const Limits& limits)
{
    if (!PDFPages::looksLikePDF(pdf))
        return {};
    const Limits bounded = withDeadline(limits);
    std::optional<QByteArray> digest;
    bool refusedBefore = false;
    if (bounded.refused && pdf.size() <= PDFReadingWire::kLargestPDF) {
        CheckWork hashing(bounded.deadline);
        digest = digestWithin(pdf, hashing);
        if (!digest)
            return withOutcome(Outcome::tooComplex);
        refusedBefore = bounded.refused->contains(*digest);
        if (refusedBefore && bounded.refusedBefore == RefusedBefore::refuse)
            return withOutcome(Outcome::tooComplex);
    }
    const Answer answer = readInTurn(pdf, textPages, pictures, bounded);
    if (answer.refusal && answer.refusal->byTheFile && digest)
        bounded.refused->add(*digest);
    else if (refusedBefore && answer.reading.outcome == Outcome::read)
        bounded.refused->forget(*digest);
    return answer.reading;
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
    QElapsedTimer waited;
    waited.start();
    const std::optional<ReaderTurn> turn = ReaderTurn::take(limits.interest);
    if (!turn)
        return withOutcome(Outcome::dropped);
    return readBytes(pdf, textPages, pictures, afterTurn(limits, waited.elapsed()));
}

Reading readFile(
    const QString& path, int textPages, const QList<std::pair<int, double>>& pictures, const Limits& limits)
{
    // A pipe or a device named like a PDF would be read without end.
    if (!QFileInfo(path).isFile())
        return {};
    // The file is read in the turn too, so that one reading at a time holds a file in memory.
    QElapsedTimer waited;
    waited.start();
    const std::optional<ReaderTurn> turn = ReaderTurn::take(limits.interest);
    if (!turn)
        return withOutcome(Outcome::dropped);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    if (file.size() > PDFReadingWire::kLargestPDF)
        return withOutcome(Outcome::tooComplex);
    // Reading a large file takes time of its own, which the deadline bounds too.
    const Limits bounded = withDeadline(afterTurn(limits, waited.elapsed()));
    const std::optional<QByteArray> bytes = readWithin(file, bounded.deadline);
    if (!bytes || bytes->size() > PDFReadingWire::kLargestPDF)
        return withOutcome(Outcome::tooComplex);
    return readBytes(*bytes, textPages, pictures, bounded);
}

} // namespace BoundedPDF
