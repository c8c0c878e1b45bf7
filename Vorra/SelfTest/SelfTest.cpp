/*
 * Drives the scenario groups over the one application model and turns their checks into printed
 * lines, a report and an exit status. The run first claims the scratch folder, then points the
 * library at it, swaps the desktop hooks for recorders, loads the model and calls the groups in
 * order. Each check goes into two file-level variables, the lines and the failure count, from
 * which the summary is made at the end. These have no lock, so checks belong on the main thread.
 * The process ends here by an immediate exit, which skips destructors.
 */
#include "SelfTest.h"
#include "AppModel/Toast.h"

#include "ScratchFolder.h"
#include "SelfTestRun.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {
// Gets the summary as its last entry once the run finishes, so that the report ends with it.
QStringList g_lines;
int g_failures = 0;

void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    // Written as UTF-8 bytes, whatever the locale, and flushed per line: a crash or the immediate
    // exit would lose what is still buffered.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}
} // namespace

namespace SelfTest {

QString checkLine(const QString& name, bool passed, const QString& detail)
{
    // A failed "total" with the detail "got 5" gives "FAIL total — got 5"; a passed check drops
    // its detail even when one is given.
    QString line = (passed ? u"PASS "_s : u"FAIL "_s) + name;
    if (!passed && !detail.isEmpty())
        line += u" — "_s + detail;
    return line;
}

QString summaryLine(const QStringList& lines, int failures)
{
    // Passes are counted by the line's prefix, while the failures are taken as handed in. With
    // "PASS a", "PASS b", "FAIL c" and 1 the result is "2 passed, 1 failed".
    const auto passed
        = std::count_if(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith(u"PASS"_s); });
    return QString::number(passed) + u" passed, "_s + QString::number(failures) + u" failed"_s;
}

QString reportText(const QStringList& lines)
{
    return lines.join(u'\n');
}

void check(const QString& name, bool passed, const std::function<QString()>& detail)
{
    // The detail is called only when the check failed and one was given; calling an empty
    // std::function would throw.
    const QString line = checkLine(name, passed, !passed && detail ? detail() : QString());
    g_lines.append(line);
    if (!passed)
        ++g_failures;
    printLine(line);
}

void finish(const QString& folder)
{
    // Made before it is appended, so it covers the checks alone.
    const QString summary = summaryLine(g_lines, g_failures);
    g_lines.append(summary);
    printLine(summary);
    // QSaveFile writes to a temporary file and puts it at the path only on commit, so a
    // half-written report never replaces an earlier one.
    QSaveFile report(QDir(folder).filePath(u"report.txt"_s));
    if (report.open(QIODevice::WriteOnly)) {
        report.write(reportText(g_lines).toUtf8());
        report.commit();
    }
    // _Exit need not flush the C streams. Standard output was flushed line by line, which leaves
    // standard error to do here.
    std::fflush(stderr);
    std::_Exit(g_failures == 0 ? 0 : 1);
}

const QStringList& lines()
{
    return g_lines;
}

int failures()
{
    return g_failures;
}

void run()
{
    const QString scratch
        = QDir::cleanPath(QDir::current().absoluteFilePath(qEnvironmentVariable("VORRA_SELFTEST_DIR")));
    if (!ScratchFolder::prepare(scratch)) {
        check(u"scratch folder is the self-test's own"_s, false,
            [&] { return scratch + u' ' + ScratchFolder::whyKept(scratch) + u"; it was left untouched"_s; });
        // Ends by hand instead of through finish, which would write the report into the folder
        // that has to stay untouched.
        const QString summary = summaryLine(g_lines, g_failures);
        printLine(summary);
        std::_Exit(1);
    }
    const QDir dir(scratch);
    // Set before the model is asked for below, so that code reading the variable from then on
    // finds the scratch library.
    qputenv("VORRA_LIBRARY_DIR", dir.filePath(u"Library"_s).toUtf8());

    // Static because the hooks capture its address and the model keeps them: the state has to last
    // as long as the process.
    static SelfTestRun state(AppModel::shared());
    SelfTestRun& run = state;
    run.scratch = scratch;
    run.fixtures = dir.filePath(u"Fixtures"_s);
    run.out = dir.filePath(u"Out"_s);
    run.exports = dir.filePath(u"Exports"_s);
    // Comes before the load, so nothing the model does from there on reaches the real desktop
    // through these hooks.
    run.installHooks();
    run.today = Day::today();
    run.model.load(dir.filePath(u"Library"_s));

    SelfTestGroups::firstRun(run);
    SelfTestGroups::receiptIntake(run);
    SelfTestGroups::expenseEditing(run);
    SelfTestGroups::followUps(run);
    SelfTestGroups::issuing(run);
    SelfTestGroups::payments(run);
    SelfTestGroups::bankAndExports(run);
    SelfTestGroups::sampleBooksAndSpeed(run);
    finish(scratch);
}

} // namespace SelfTest

void SelfTestRun::installHooks()
{
    model.mailer = [this](const Reminder::Draft& draft, const std::optional<QString>& attachment) {
        mails.append({ draft, attachment });
        return MailOutcome::taken();
    };
    model.reveal = [this](const QString& path) { reveals.append(path); };
    model.pickSaveURL
        = [this](const QString& name, const FileTypes&) -> std::optional<QString> { return QDir(out).filePath(name); };
    model.pickFolder = [this](const QString&) -> std::optional<QString> { return exports; };
    // Hands over the queued files and empties the queue in one step: a second chooser without new
    // files queued gets an empty list.
    model.pickFiles = [this](const FileTypes&) { return std::exchange(fileQueue, {}); };
    model.confirm = [](const Question&) { return true; };
}

void SelfTestRun::pressUndo()
{
    // Does nothing when no toast is showing or the one showing has no action.
    const Toast& toast = Toast::of(model);
    if (!toast.current() || !toast.current()->action)
        return;
    // A copy: the action may show a new toast, which replaces the stored one.
    const std::function<void()> action = toast.onAction();
    if (action)
        action();
}
