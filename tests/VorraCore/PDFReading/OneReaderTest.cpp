#include "PDFBombs.h"
#include "PDFReading/BoundedPDF.h"
#include "VorraCore/Receipts/ReceiptPictures.h"
#include "VorraCore/Receipts/ReceiptTestFiles.h"

#include "PDFReading/PDFReaderExit.h"
#include "support/Patience.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using BoundedPDF::Outcome;

namespace {

// The processor time the process has used so far, in nanoseconds; -1 for none, or once it is gone.
qint64 processorTime(std::optional<qint64> pid)
{
    clockid_t clock {};
    timespec used {};
    if (!pid || ::clock_getcpuclockid(pid_t(*pid), &clock) != 0 || ::clock_gettime(clock, &used) != 0)
        return -1;
    return qint64(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

// Waits until the condition holds; false once the tests' patience is spent, far beyond what a
// starved machine takes. Waiting on what a process does, the patience counts from the last moment
// the process used the processor: a starved machine hands it its processor time as slowly as it
// likes, which makes the wait longer but never spends the patience; only a process that stops
// working short of the condition (waiting for something that never comes) does.
bool waitUntil(const std::function<bool()>& condition, std::optional<qint64> working = std::nullopt)
{
    QDeadlineTimer patience(kPatientMs);
    qint64 used = processorTime(working);
    while (!condition()) {
        if (const qint64 now = processorTime(working); now != used) {
            used = now;
            patience.setRemainingTime(kPatientMs);
        } else if (patience.hasExpired()) {
            return condition();
        }
        QThread::msleep(10);
    }
    return true;
}

// Waits until the process has ended, for as long as it works (waitUntil).
bool waitForEnd(QProcess& process)
{
    return waitUntil(
        [&process] {
            process.waitForFinished(0);
            return process.state() == QProcess::NotRunning;
        },
        process.processId());
}

QByteArray aReceipt()
{
    return ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520);
}

// The lines a stand-in helper noted.
QList<QByteArray> linesNoted(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

// A stand-in for the reading helper, made in the folder under `name`: it reads its request, notes
// "run" in `runs` (and "together" when another stand-in is running: each holds a folder while it
// runs), and ends as `ending` says.
QString standIn(
    ReceiptFolder& folder, const QString& runs, const QByteArray& ending, const QString& name = u"vorra-pdf-reader"_s)
{
    const QByteArray held = folder.path(u"running"_s).toUtf8();
    const QByteArray log = runs.toUtf8();
    const QString path = folder.write(name,
        "#!/bin/sh\ncat > /dev/null\nmkdir '" + held + "' 2>/dev/null || echo together >> '" + log + "'\necho run >> '"
            + log + "'\nsleep 0.2\nrmdir '" + held + "'\n" + ending + "\n");
    EXPECT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return path;
}

// Whether the process handles the signal itself (its caught signals, as the system lists them,
// include it).
bool catches(qint64 pid, int signal)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.sliced(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1) & 1) != 0;
    }
    return false;
}

// A stand-in that notes "run" and then never answers.
QString neverAnswering(ReceiptFolder& folder, const QString& runs)
{
    const QString path
        = folder.write(u"stalling-reader"_s, "#!/bin/sh\necho run >> '" + runs.toUtf8() + "'\nexec sleep 600\n");
    EXPECT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return path;
}

} // namespace

// However many threads read PDFs at once, from files or from bytes, one helper runs at a time, and
// every reading is made.
TEST(OneReader, OneHelperRunsAtATimeInTheWholeProgram)
{
    ReceiptFolder folder;
    const QString runs = folder.path(u"runs"_s);
    BoundedPDF::Limits limits;
    limits.helper = standIn(folder, runs, "exit 2");
    std::vector<std::thread> readers;
    std::vector<Outcome> outcomes(6, Outcome::read);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const QByteArray pdf = aReceipt() + "%" + QByteArray::number(qulonglong(i)) + "\n";
        const QString path = folder.write(u"receipt-%1.pdf"_s.arg(i), pdf);
        readers.emplace_back([&outcomes, &limits, i, path, pdf] {
            outcomes[i] = i % 2 == 0 ? BoundedPDF::readFile(path, 1, { { 0, 200.0 } }, limits).outcome
                                     : BoundedPDF::read(pdf, 1, {}, limits).outcome;
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    for (const Outcome outcome : outcomes)
        EXPECT_EQ(outcome, Outcome::unreadable); // the stand-in knew no request
    const QList<QByteArray> lines = linesNoted(runs);
    EXPECT_EQ(lines.count("run"), 6);
    EXPECT_EQ(lines.count("together"), 0) << "two helpers ran side by side";
    EXPECT_EQ(BoundedPDF::ReaderTurn::asked(), 0);
}

// A reading no longer wanted is dropped: one waiting for its turn never starts its helper, and one
// whose helper is reading stops it; the turn goes on to the next.
TEST(OneReader, AReadingNoLongerWantedIsDroppedWaitingOrReading)
{
    ReceiptFolder folder;
    const QString runs = folder.path(u"runs"_s);
    BoundedPDF::Limits first;
    first.helper = neverAnswering(folder, runs);
    first.waitSeconds = 3600;
    BoundedPDF::Limits second = first;
    second.interest = BoundedPDF::Interest();
    const QString path = folder.write(u"receipt.pdf"_s, aReceipt());

    Outcome firstOutcome = Outcome::read;
    Outcome secondOutcome = Outcome::read;
    std::thread reading([&] { firstOutcome = BoundedPDF::readFile(path, 1, {}, first).outcome; });
    ASSERT_TRUE(waitUntil([&runs] { return linesNoted(runs).size() == 1; }));
    std::thread waiting([&] { secondOutcome = BoundedPDF::read(aReceipt(), 1, {}, second).outcome; });
    ASSERT_TRUE(waitUntil([] { return BoundedPDF::ReaderTurn::asked() == 2; }));

    second.interest.drop();
    waiting.join();
    EXPECT_EQ(secondOutcome, Outcome::dropped);
    first.interest.drop();
    reading.join();
    EXPECT_EQ(firstOutcome, Outcome::dropped);
    EXPECT_EQ(linesNoted(runs).size(), 1) << "the reading dropped while it waited started its helper";
    EXPECT_EQ(BoundedPDF::ReaderTurn::asked(), 0);

    // Dropped before it asks, a reading is not made; the turn is free for the next.
    EXPECT_EQ(BoundedPDF::read(aReceipt(), 1, {}, first).outcome, Outcome::dropped);
    BoundedPDF::Limits next;
    next.helper = standIn(folder, runs, "exit 2");
    EXPECT_EQ(BoundedPDF::readFile(path, 1, {}, next).outcome, Outcome::unreadable);
    EXPECT_EQ(linesNoted(runs).size(), 2);
}

// A file refused as too complex by what it holds is not handed to the helper again, under any name
// and after a restart, known by its content: refused by the measure, or by the helper running out
// of memory or failing on it. A refusal that says nothing of the file is not remembered: the state
// of the machine (the helper ended from outside, its processor time or its wait run out), limits
// smaller than the standard ones, an ending the helper never gives; nor is anything without
// somewhere to remember it.
TEST(OneReader, AFileRefusedAsTooComplexIsRememberedByItsContent)
{
    ReceiptFolder folder;
    const QString kept = folder.path(u"refused-pdfs.txt"_s);
    const QString runs = folder.path(u"runs"_s);
    BoundedPDF::Limits limits;
    limits.helper = standIn(folder, runs, "exit 3"); // out of memory
    limits.refused = std::make_shared<RefusedPDFs>(kept);
    const QByteArray pdf = aReceipt();
    const auto outcome = [&](const QString& name, const QByteArray& bytes, const BoundedPDF::Limits& with) {
        return BoundedPDF::readFile(folder.write(name, bytes), 1, {}, with).outcome;
    };
    // The limits above with a stand-in that ends as `ending` says.
    const auto endingWith = [&](const QByteArray& ending) {
        BoundedPDF::Limits with = limits;
        with.helper = standIn(folder, runs, ending, u"reader-"_s + QString::number(qHash(ending)));
        return with;
    };

    EXPECT_EQ(outcome(u"a.pdf"_s, pdf, limits), Outcome::tooComplex);
    EXPECT_EQ(linesNoted(runs).size(), 1);
    EXPECT_EQ(outcome(u"b.pdf"_s, pdf, limits), Outcome::tooComplex);
    BoundedPDF::Limits restarted = limits;
    restarted.refused = std::make_shared<RefusedPDFs>(kept);
    EXPECT_EQ(outcome(u"c.pdf"_s, pdf, restarted), Outcome::tooComplex);
    EXPECT_EQ(linesNoted(runs).size(), 1) << "a refused file went to the helper again";
    EXPECT_TRUE(restarted.refused->contains(RefusedPDFs::digest(pdf)));

    // Another file is read, and refused in its turn; the helper failing on a file refuses it too.
    EXPECT_EQ(outcome(u"d.pdf"_s, pdf + "%\n", limits), Outcome::tooComplex);
    EXPECT_EQ(linesNoted(runs).size(), 2);
    EXPECT_EQ(outcome(u"d.pdf"_s, pdf + "% failed on\n", endingWith("exit 4")), Outcome::tooComplex);
    EXPECT_TRUE(RefusedPDFs(kept).contains(RefusedPDFs::digest(pdf + "% failed on\n")));
    // Refused by the measure before any helper starts: remembered too.
    const QByteArray bomb = PDFBombs::contentBomb(1'500'000);
    EXPECT_EQ(outcome(u"plan.pdf"_s, bomb, limits), Outcome::tooComplex);
    EXPECT_TRUE(RefusedPDFs(kept).contains(RefusedPDFs::digest(bomb)));

    // Refusals of the reading rather than the file are not remembered: each is read again.
    BoundedPDF::Limits smaller = limits;
    smaller.memoryBytes = 256 * 1024 * 1024;
    BoundedPDF::Limits nowhere = limits;
    nowhere.refused.reset();
    BoundedPDF::Limits late = limits;
    late.helper = neverAnswering(folder, runs);
    late.waitSeconds = 1;
    const struct {
        const char* name;
        BoundedPDF::Limits limits;
    } cases[] = {
        { "smaller limits", smaller },
        { "nowhere to remember", nowhere },
        { "stopped at its wait", late },
        { "ended from outside", endingWith("kill -KILL $$") },
        { "its processor time run out", endingWith("exit 5") },
        { "an ending the helper never gives", endingWith("exit 1") },
    };
    for (const auto& test : cases) {
        const QByteArray other = pdf + "% " + test.name + "\n";
        const qsizetype before = linesNoted(runs).size();
        EXPECT_EQ(outcome(u"e.pdf"_s, other, test.limits), Outcome::tooComplex) << test.name;
        EXPECT_EQ(outcome(u"f.pdf"_s, other, test.limits), Outcome::tooComplex) << test.name;
        EXPECT_EQ(linesNoted(runs).size(), before + 2) << test.name;
        EXPECT_FALSE(RefusedPDFs(kept).contains(RefusedPDFs::digest(other))) << test.name;
    }
}

// Read again, as a person asks, a file remembered as refused goes to the helper once more: read, its
// refusal is forgotten, also in the memory's file; refused again by what it holds, or stopped by the
// machine, it stays remembered.
TEST(OneReader, AFileReadAgainIsReadOnceMoreAndForgottenOnceRead)
{
    ReceiptFolder folder;
    const QString kept = folder.path(u"refused-pdfs.txt"_s);
    const QString runs = folder.path(u"runs"_s);
    const auto refused = std::make_shared<RefusedPDFs>(kept);
    const QByteArray pdf = aReceipt();
    const QByteArray bomb = PDFBombs::contentBomb(1'500'000);
    for (const QByteArray& bytes : { pdf, bomb })
        refused->add(RefusedPDFs::digest(bytes));
    const QString path = folder.write(u"receipt.pdf"_s, pdf);

    BoundedPDF::Limits refusing;
    refusing.helper = standIn(folder, runs, "exit 2");
    refusing.refused = refused;
    EXPECT_EQ(BoundedPDF::readFile(path, 1, {}, refusing).outcome, Outcome::tooComplex);
    EXPECT_TRUE(linesNoted(runs).isEmpty()) << "a file remembered as refused went to the helper";

    // Stopped by the machine while read again: nothing is learnt of the file.
    BoundedPDF::Limits again = refusing;
    again.refusedBefore = BoundedPDF::RefusedBefore::readAgain;
    again.helper = standIn(folder, runs, "kill -KILL $$", u"killed-reader"_s);
    EXPECT_EQ(BoundedPDF::readFile(path, 1, {}, again).outcome, Outcome::tooComplex);
    EXPECT_EQ(linesNoted(runs).size(), 1);
    EXPECT_TRUE(RefusedPDFs(kept).contains(RefusedPDFs::digest(pdf)));

    // Read by the helper itself.
    again.helper.clear();
    const BoundedPDF::Reading reading = BoundedPDF::readFile(path, 1, {}, again);
    ASSERT_EQ(reading.outcome, Outcome::read);
    ASSERT_EQ(reading.pages.size(), 1);
    EXPECT_TRUE(reading.pages[0].text.contains(u"LOTUS PAPER MART"_s));
    EXPECT_FALSE(refused->contains(RefusedPDFs::digest(pdf)));
    EXPECT_FALSE(RefusedPDFs(kept).contains(RefusedPDFs::digest(pdf)));
    EXPECT_EQ(BoundedPDF::readFile(path, 1, {}, refusing).outcome, Outcome::unreadable); // the stand-in's answer

    EXPECT_EQ(BoundedPDF::read(bomb, 1, {}, again).outcome, Outcome::tooComplex);
    EXPECT_TRUE(RefusedPDFs(kept).contains(RefusedPDFs::digest(bomb)));
}

// The helper ends its own reading with an exit that says why, also when the system signals it (its
// processor time run out); the same signal, or a fault, sent by another process ends it as a signal.
TEST(OneReader, TheHelperTellsItsOwnEndingFromASignalSentToIt)
{
    const QString helper = BoundedPDF::helperProgram();
    ASSERT_FALSE(helper.isEmpty());
    QProcess reading;
    reading.start(helper, { u"--seconds"_s, u"1"_s });
    ASSERT_TRUE(reading.waitForStarted());
    reading.write(
        PDFReadingWire::encode(PDFReadingWire::Request { PDFBombs::nestedDrawings(7, 10), 1, { { 0, 520.0 } } }));
    reading.closeWriteChannel();
    // Its second of processor time, which a starved machine gives it over minutes.
    ASSERT_TRUE(waitForEnd(reading));
    EXPECT_EQ(reading.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reading.exitCode(), PDFReaderExit::outOfTime);

    // A fault sent from outside too, but where the address checker takes faults for its own reports.
    std::vector<int> sent { SIGXCPU, SIGABRT, SIGKILL };
#if !defined(__SANITIZE_ADDRESS__)
    sent.push_back(SIGSEGV);
#endif
    for (const int signal : sent) {
        SCOPED_TRACE(signal);
        QProcess waiting;
        waiting.start(helper, {});
        ASSERT_TRUE(waiting.waitForStarted());
        // Once it handles its own endings (the processor time's among them), while it waits for its
        // request.
        ASSERT_TRUE(waitUntil([&waiting] { return catches(waiting.processId(), SIGXCPU); }, waiting.processId()));
        ASSERT_EQ(::kill(pid_t(waiting.processId()), signal), 0);
        ASSERT_TRUE(waitForEnd(waiting));
        EXPECT_EQ(waiting.exitStatus(), QProcess::CrashExit);
    }
}
