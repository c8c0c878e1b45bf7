#include "Vorra/AppModel/ExpenseTestSupport.h"

#include "LibraryStore/LibraryLock.h"
#include "VorraApp/SingleInstance.h"
#include "support/Patience.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

// The program itself, started as a person starts it (from a terminal or the file manager, files
// named on its command line), on books of a test's own: two launches at the same instant, a launch
// while the books are held, and what becomes of the files each launch was given.

namespace {

class Launches : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        // The sockets live in a runtime folder of these launches' own, closed to everyone else.
        ASSERT_TRUE(QDir().mkpath(runtime()));
        ASSERT_TRUE(QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void TearDown() override
    {
        for (const auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(kPatientMs);
            }
        }
    }

    QString runtime() const { return m_temp.filePath(u"runtime"_s); }

    // A fresh library folder holding empty books.
    QString books(const QString& name)
    {
        const QString folder = m_temp.filePath(name);
        LibraryStore(folder).save(Library());
        return folder;
    }

    // A bank statement of one line, in a file named after the narration ("<narration>.qif").
    QString statement(const QString& narration)
    {
        const int made = ++m_statements;
        return writeFile(m_temp.filePath(narration + u".qif"_s),
            "!Type:Bank\nD06/0" + QByteArray::number(1 + (made - 1) % 9) + "/2025\nT-" + QByteArray::number(100 + made)
                + ".00\nP" + narration.toUtf8() + "\n^\n");
    }

    QProcess* launch(const QString& library, const QStringList& files)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"VORRA_LIBRARY_DIR"_s, library);
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime());
        environment.insert(u"XDG_CONFIG_HOME"_s, m_temp.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, m_temp.filePath(u"data"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, m_temp.filePath(u"cache"_s));
        process->setProcessEnvironment(environment);
        process->setProgram(QStringLiteral(VORRA_PROGRAM));
        process->setArguments(files);
        process->start();
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

    // The statements whose lines are in the library file, by their narrations.
    static QStringList statementsOnDisk(const QString& library)
    {
        QStringList narrations;
        try {
            if (const std::optional<Library> books = LibraryStore(library).load()) {
                for (const BankTransaction& line : books->transactions)
                    narrations.append(QFileInfo(line.source).completeBaseName());
            }
        } catch (const std::exception&) {
            // Read again in a moment.
        }
        return narrations;
    }

    // Waits until the library file holds the lines of every statement named; false after a while.
    static bool statementsSaved(const QString& library, const QStringList& narrations)
    {
        QDeadlineTimer deadline(kPatientMs);
        while (!deadline.hasExpired()) {
            const QStringList onDisk = statementsOnDisk(library);
            if (std::all_of(narrations.begin(), narrations.end(), [&](const QString& n) { return onDisk.contains(n); }))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    // An e-mailed receipt from the vendor, for the total in rupees ("<vendor>.eml").
    QString receipt(const QString& vendor, int rupees)
    {
        return writeFile(m_temp.filePath(vendor + u".eml"_s),
            "From: \"" + vendor.toUtf8()
                + "\" <orders@shop.example>\r\nSubject: Your receipt\r\n"
                  "Date: Tue, 5 Mar 2024 10:00:00 +0000\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                + vendor.toUtf8() + "\r\nTotal: Rs. " + QByteArray::number(rupees) + ".00\r\n");
    }

    // The expenses in the library file that carry a receipt, as "<vendor> <amount>".
    static QStringList receiptsOnDisk(const QString& library)
    {
        QStringList expenses;
        try {
            if (const std::optional<Library> books = LibraryStore(library).load()) {
                for (const Expense& expense : books->expenses) {
                    if (!expense.attachments.isEmpty())
                        expenses.append(expense.vendor + u' ' + QString::number(expense.amount));
                }
            }
        } catch (const std::exception&) {
        }
        return expenses;
    }

    // How many ends of connections the system counts at sockets in the launches' runtime folder: a
    // program's listener, and one more for each launch that reached it, whether or not the program
    // has taken the connection yet.
    int endsInRuntime() const
    {
        QFile table(u"/proc/net/unix"_s);
        if (!table.open(QIODevice::ReadOnly))
            return 0;
        int ends = 0;
        const QByteArray folder = ' ' + QFile::encodeName(runtime()) + '/';
        for (const QByteArray& line : table.readAll().split('\n'))
            ends += line.contains(folder) ? 1 : 0;
        return ends;
    }

    static qint64 holderOf(const QString& library)
    {
        const std::optional<LibraryLock::Holder> holder = LibraryLock::holderOf(library);
        return holder ? holder->pid : 0;
    }

    // How a program that should still run ended, and what it said.
    static std::string howItEnded(QProcess* process)
    {
        const QString how = process->exitStatus() == QProcess::CrashExit
            ? u"killed by signal "_s + QString::number(process->exitCode())
            : u"ended with status "_s + QString::number(process->exitCode());
        return (how + u"; it said: "_s + QString::fromLocal8Bit(process->readAllStandardError())).toStdString();
    }

    // Ends the program as a logout does, and waits for it: it saves on the way out.
    static void quit(QProcess* process)
    {
        process->terminate();
        EXPECT_TRUE(process->waitForFinished(kPatientMs));
        EXPECT_EQ(process->exitCode(), 0);
    }

    QTemporaryDir m_temp;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    int m_statements = 0;
};

} // namespace

// `Vorra a.qif & Vorra b.qif &`: one program takes the books, the other hands it its statement and
// ends, and the one that stays is the one later launches hand their files to. Every statement is in
// the books it saves.
TEST_F(Launches, TwoAtTheSameInstantComeUpAsOneThatTakesEveryFile)
{
    constexpr int kTries = 20;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt + 1));
        const QString library = books(u"Library "_s + QString::number(attempt));
        const QString first = u"First "_s + QString::number(attempt);
        const QString second = u"Second "_s + QString::number(attempt);
        const QString later = u"Later "_s + QString::number(attempt);
        const QString firstFile = statement(first);
        const QString secondFile = statement(second);
        const QString laterFile = statement(later);

        QProcess* a = launch(library, { firstFile });
        QProcess* b = launch(library, { secondFile });
        QDeadlineTimer deadline(kPatientMs);
        while (!deadline.hasExpired() && !a->waitForFinished(20) && !b->waitForFinished(20)) { }
        const bool aEnded = a->state() == QProcess::NotRunning;
        const bool bEnded = b->state() == QProcess::NotRunning;
        ASSERT_NE(aEnded, bEnded) << "both came up, or neither did";
        QProcess* ended = aEnded ? a : b;
        QProcess* running = aEnded ? b : a;
        EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ended->exitCode(), 0);
        EXPECT_TRUE(ended->readAllStandardError().contains("handed to it"));
        EXPECT_EQ(holderOf(library), running->processId());

        QProcess* next = launch(library, { laterFile });
        ASSERT_TRUE(next->waitForFinished(kPatientMs));
        EXPECT_EQ(next->exitCode(), 0);
        EXPECT_TRUE(next->readAllStandardError().contains("handed to it"));
        EXPECT_TRUE(statementsSaved(library, { first, second, later }))
            << statementsOnDisk(library).join(u", "_s).toStdString();
        EXPECT_EQ(running->state(), QProcess::Running) << howItEnded(running);
        quit(running);
    }
}

// A launch that finds the books held by a program that takes no files comes up on them read-only,
// says it could not hand its files over, and takes the books by itself once that program lets go of
// them: from then on it is the one later launches hand their files to.
TEST_F(Launches, AWindowOnBooksHeldElsewhereTakesThemOnceTheyAreFree)
{
    const QString library = books(u"Library"_s);
    auto holder = std::make_unique<AppModel>(library, std::make_shared<ManualScheduler>());
    holder->load();
    ASSERT_TRUE(holder->books().loaded());

    QProcess* waiting = launch(library, { statement(u"Refused"_s) });
    QByteArray said;
    QDeadlineTimer deadline(kPatientMs);
    while (!deadline.hasExpired() && !said.contains("did not answer") && waiting->state() != QProcess::NotRunning) {
        waiting->waitForReadyRead(50);
        said += waiting->readAllStandardError();
    }
    ASSERT_TRUE(said.contains("Another Vorra has these books open and did not answer.")) << said.toStdString();
    EXPECT_FALSE(waiting->waitForFinished(500)) << "it stays, on the books held";
    EXPECT_EQ(holderOf(library), QCoreApplication::applicationPid());

    holder.reset(); // the other program quits
    ASSERT_TRUE(QTest::qWaitFor([&] { return holderOf(library) == waiting->processId(); }, kPatientMs));
    // It listens for later launches a moment after it takes the books (the other held no socket).
    ASSERT_TRUE(QTest::qWaitFor([&] { return endsInRuntime() == 1; }, kPatientMs));

    QProcess* later = launch(library, { statement(u"Later"_s) });
    ASSERT_TRUE(later->waitForFinished(kPatientMs));
    EXPECT_EQ(later->exitCode(), 0);
    EXPECT_TRUE(statementsSaved(library, { u"Later"_s }));
    quit(waiting);
    // The statement it could not hand over was refused, not kept back for books it might get later.
    EXPECT_EQ(statementsOnDisk(library), QStringList { u"Later"_s });
}

// A launch while the running program shows the sample books hands its files to that program, which
// keeps the user's own books meanwhile and listens for their launches: the launch ends, and the
// files reach the program, to be filed in the user's own books.
TEST_F(Launches, ALaunchWhileTheSampleBooksAreShownHandsItsFilesToTheProgram)
{
    const QString library = books(u"Library"_s);
    const ScopedVariable runtimeFolder("XDG_RUNTIME_DIR", runtime());
    const ScopedVariable libraryFolder("VORRA_LIBRARY_DIR", library); // the sample books go beside it
    AppModel running(library, std::make_shared<ManualScheduler>());
    SingleInstance instance;
    instance.followBooksOf(running);
    QStringList received;
    QObject::connect(
        &instance, &SingleInstance::filesReceived, [&received](const QStringList& files) { received += files; });
    running.load();
    running.openSample();
    ASSERT_TRUE(running.books().isSample());
    ASSERT_TRUE(instance.isListening());

    const QString file = receipt(u"Kettlewick"_s, 182);
    QProcess* later = launch(library, { file });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later->state() == QProcess::NotRunning; }, kPatientMs));
    EXPECT_EQ(later->exitCode(), 0);
    EXPECT_TRUE(later->readAllStandardError().contains("handed to it"));
    EXPECT_EQ(received, QStringList { file });
    EXPECT_EQ(holderOf(library), QCoreApplication::applicationPid());
}

// A receipt opened with the program while the running one is told to quit and cannot move (stopped
// with the quit signal pending, as a slow save on its way out holds it) is never lost: either the
// running program took it and files it before it ends, or it took nothing and the launch waits for
// the books and files it itself.
TEST_F(Launches, AReceiptOpenedWhileTheProgramQuitsIsFiled)
{
    constexpr int kTries = 3;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt + 1));
        const QString library = books(u"Library "_s + QString::number(attempt));
        const QString vendor = u"Shop "_s + QString::number(attempt);
        const QString receiptFile = receipt(vendor, 1250 + attempt);

        QProcess* running = launch(library, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return holderOf(library) == running->processId(); }, kPatientMs));
        // A launch without files answered is a program that has come up and quits on a signal.
        QProcess* shown = launch(library, {});
        ASSERT_TRUE(shown->waitForFinished(kPatientMs));
        ASSERT_TRUE(shown->readAllStandardError().contains("handed to it"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return endsInRuntime() == 1; }, kPatientMs));

        // It is told to quit while it cannot move, and the launch reaches it meanwhile.
        const pid_t pid = pid_t(running->processId());
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        running->terminate();
        QProcess* later = launch(library, { receiptFile });
        const bool reached = QTest::qWaitFor([&] { return endsInRuntime() > 1; }, kPatientMs);
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
        ASSERT_TRUE(reached);

        ASSERT_TRUE(running->waitForFinished(kPatientMs));
        EXPECT_EQ(running->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(running->exitCode(), 0);
        QDeadlineTimer deadline(kPatientMs);
        while (
            !deadline.hasExpired() && later->state() != QProcess::NotRunning && holderOf(library) != later->processId())
            later->waitForFinished(20);
        if (later->state() == QProcess::NotRunning) {
            EXPECT_EQ(later->exitCode(), 0);
            EXPECT_TRUE(later->readAllStandardError().contains("handed to it"));
        } else {
            // It took the books once they were free, with its receipt.
            ASSERT_EQ(holderOf(library), later->processId());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !receiptsOnDisk(library).isEmpty(); }, kPatientMs));
            quit(later);
        }
        EXPECT_EQ(receiptsOnDisk(library).join(u", "_s).toStdString(),
            (vendor + u' ' + QString::number((1250 + attempt) * 100)).toStdString());
    }
}
