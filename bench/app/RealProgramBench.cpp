// The real program on the large library, a fresh process for each sample, under a virtual X display
// and a session bus of its own, as a desktop session gives them: from exec to the window's first paint and to the
// paint with the books' figures, each screen's first visit (its shortcut pressed to the screen painted), the first
// and later keystrokes of a search in Expenses (the key's arrival to the list of expenses painted), and acts on the
// books: Ctrl+N in Expenses (to the new expense's editor painted; once while a search is on), Down to the next
// expense (to its editor painted), back to the bank after them (to its lines painted) and the bank's "Match the
// Obvious Ones" (to the toast that tells the matches painted), each also as the longest turn of the event loop it
// held the main thread for (the longest a key or a paint waited meanwhile). The program notes its paints, the keys
// it receives and its long turns in the file VORRA_STAMPS names; the keys come from xdotool, as a user's would. Each
// launch works on a copy of the books of its own (their files linked, which a save replaces rather than writes
// into). Every case reads the same launches: the n-th repetition of each is the n-th launch.
//
//     build/bench/RealProgramBench [--program=<a build's Vorra>] [--books=<folder>] --benchmark_repetitions=9
#include "LibraryStore/LibraryStore.h"
#include "support/LargeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {
QString g_program;

double now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Stamp {
    double ms;
    QByteArray what;
};

// An X server of the benchmark's own, started at first use and stopped at the end.
class Display {
public:
    static const QString& name()
    {
        static Display display;
        return display.m_name;
    }

private:
    Display()
    {
        m_server.start(u"Xvfb"_s,
            { u"-displayfd"_s, u"1"_s, u"-noreset"_s, u"-screen"_s, u"0"_s, u"1600x1000x24"_s, u"-nolisten"_s,
                u"tcp"_s });
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        m_name = u":"_s + QString::fromLatin1(number.trimmed());
    }
    ~Display()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QProcess m_server;
    QString m_name;
};

// A session bus of the benchmark's own, as every desktop session has one: without it, the program's
// first call on the bus would have the bus library start one (and wait for it) in every launch.
class SessionBus {
public:
    static const QString& address()
    {
        static SessionBus bus;
        return bus.m_address;
    }

private:
    SessionBus()
    {
        m_daemon.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address=1"_s });
        QByteArray address;
        while (!address.contains('\n') && m_daemon.waitForReadyRead(10000))
            address += m_daemon.readAllStandardOutput();
        m_address = QString::fromLatin1(address.trimmed());
    }
    ~SessionBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    QProcess m_daemon;
    QString m_address;
};

QString g_books;

// The large library: in the folder `--books=` names, written there when it holds none yet, else in a
// temporary one.
struct Books {
    QTemporaryDir temp;
    QString folder = g_books.isEmpty() ? temp.filePath(u"Large"_s) : g_books;
    Books()
    {
        if (!QFileInfo::exists(LibraryStore(folder).fileURL()))
            LibraryStore(folder).save(makeLargeLibrary());
    }
};

const QString& largeBooks()
{
    static Books books;
    return books.folder;
}

// A copy of the books in `into` whose files are links to those of `from` (or copies, across file
// systems): the program replaces a file it saves (a new file renamed into place), so the books of
// `from` stay as they are.
bool linkBooks(const QString& from, const QString& into)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = QDir(into).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(copy).path()))
            return false;
        if (::link(QFile::encodeName(file).constData(), QFile::encodeName(copy).constData()) != 0
            && !QFile::copy(file, copy))
            return false;
    }
    return true;
}

// One run of the program, read through its stamps.
class Launch {
public:
    Launch()
    {
        const QString books = m_temp.filePath(u"books"_s);
        if (!linkBooks(largeBooks(), books))
            std::fprintf(stderr, "the books could not be linked into %s\n", qPrintable(books));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"DISPLAY"_s, Display::name());
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, SessionBus::address());
        environment.insert(u"VORRA_LIBRARY_DIR"_s, books);
        environment.insert(u"XDG_CONFIG_HOME"_s, m_temp.filePath(u"config"_s));
        environment.insert(u"VORRA_STAMPS"_s, m_temp.filePath(u"stamps"_s));
        m_stamps.setFileName(m_temp.filePath(u"stamps"_s));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_exec = now();
        m_program.start(g_program, {});
    }
    ~Launch()
    {
        m_program.kill();
        m_program.waitForFinished(5000);
    }

    double exec() const { return m_exec; }
    qsizetype mark() const { return m_seen.size(); }

    // The first stamp from `from` on whose text is `what` (or starts with it, when it ends with a
    // space; or holds the word, when it is "drawn <name>"), waited for.
    std::optional<Stamp> waitFor(const QByteArray& what, qsizetype from = 0, double timeoutMs = 60000)
    {
        const auto matches = [&what](const QByteArray& seen) {
            if (what.startsWith("drawn ") && seen.startsWith("drawn "))
                return (seen + ' ').contains(' ' + what.mid(6) + ' ');
            return seen == what || (what.endsWith(' ') && seen.startsWith(what));
        };
        const double until = now() + timeoutMs;
        for (;;) {
            for (qsizetype i = from; i < m_seen.size(); ++i) {
                if (matches(m_seen[i].what))
                    return m_seen[i];
            }
            from = m_seen.size();
            if (now() > until || m_program.state() == QProcess::NotRunning)
                return std::nullopt;
            QThread::msleep(1);
            read();
        }
    }

    // Waits until the window has drawn nothing for a while, or for a second and a half at most (a
    // receipt without its picture keeps its spinner turning).
    void settle(double quietMs = 300, double mostMs = 1500)
    {
        const double until = now() + mostMs;
        double last = now();
        for (qsizetype seen = m_seen.size(); now() - last < quietMs && now() < until;) {
            QThread::msleep(5);
            read();
            for (; seen < m_seen.size(); ++seen) {
                if (m_seen[seen].what.startsWith("drawn"))
                    last = now();
            }
        }
    }

    // The longest turn of the event loop ("busy <ms>") that ended from stamp `from` on, up to the
    // time `until`; 0 when none was long enough to be noted, negative from a program that notes none.
    double longestTurn(qsizetype from, double until) const
    {
        if (std::none_of(m_seen.begin(), m_seen.end(), [](const Stamp& seen) { return seen.what.startsWith("busy "); }))
            return -1;
        double longest = 0;
        for (qsizetype i = from; i < m_seen.size() && m_seen[i].ms <= until; ++i) {
            if (m_seen[i].what.startsWith("busy "))
                longest = std::max(longest, m_seen[i].what.mid(5).toDouble());
        }
        return longest;
    }

    // The last key that arrived before stamp `before`, from `from` on.
    std::optional<double> keyBefore(qsizetype from, double before) const
    {
        std::optional<double> key;
        for (qsizetype i = from; i < m_seen.size() && m_seen[i].ms <= before; ++i) {
            if (m_seen[i].what == "key")
                key = m_seen[i].ms;
        }
        return key;
    }

    // Presses keys (xdotool's names: "ctrl+5", "Tab", "s") in the program's window.
    void press(const QString& keys)
    {
        if (m_window.isEmpty()) {
            const std::optional<Stamp> window = waitFor("window ");
            m_window = window ? QString::fromLatin1(window->what.mid(7)) : QString();
            run({ u"windowfocus"_s, u"--sync"_s, m_window });
        }
        run({ u"key"_s, keys });
    }

private:
    void run(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DISPLAY"_s, Display::name());
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(u"xdotool"_s, arguments);
        tool.waitForFinished(10000);
    }

    void read()
    {
        if (!m_stamps.isOpen() && !m_stamps.open(QIODevice::ReadOnly))
            return;
        m_pending += m_stamps.readAll();
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            const qsizetype space = line.indexOf(' ');
            m_seen.append({ line.left(space).toDouble(), line.mid(space + 1) });
        }
    }

    QTemporaryDir m_temp;
    QFile m_stamps;
    QByteArray m_pending;
    QList<Stamp> m_seen;
    QProcess m_program;
    QString m_window;
    double m_exec = 0;
};

// What one launch measured, in milliseconds; a figure the launch did not reach stays negative.
struct Sample {
    double windowPainted = -1;
    double figuresDrawn = -1;
    std::map<QByteArray, double> firstVisit;
    double firstKeystroke = -1;
    QList<double> laterKeystrokes;
    // An act on the books: from its key to what it shows painted, and the longest turn it held the
    // main thread for, from the key until the window stood still after it.
    struct Act {
        QList<double> shown;
        QList<double> held;
    };
    std::map<QByteArray, Act> acts;
};

// The time from the key pressed to the first stamp `what` after it; with `act`, noted there too,
// with the longest turn held meanwhile.
double keyTo(Launch& launch, const QString& keys, const QByteArray& what, Sample::Act* act = nullptr)
{
    const qsizetype from = launch.mark();
    launch.press(keys);
    const std::optional<Stamp> reached = launch.waitFor(what, from, 20000);
    const std::optional<double> key = reached ? launch.keyBefore(from, reached->ms) : std::nullopt;
    launch.settle();
    const double ms = key ? reached->ms - *key : -1;
    if (act) {
        act->shown.append(ms);
        act->held.append(key ? launch.longestTurn(from, now()) : -1);
    }
    return ms;
}

// Presses the key until the keyboard is on the widget of that name, a few times at most.
bool focusBy(Launch& launch, const QString& key, const QByteArray& name)
{
    const qsizetype from = launch.mark();
    for (int press = 0; press < 16; ++press) {
        if (launch.waitFor("focus " + name, from, press == 0 ? 0 : 300))
            return true;
        launch.press(key);
    }
    return launch.waitFor("focus " + name, from, 300).has_value();
}

Sample measure()
{
    Sample sample;
    Launch launch;
    if (const std::optional<Stamp> painted = launch.waitFor("painted"))
        sample.windowPainted = painted->ms - launch.exec();
    if (const std::optional<Stamp> figures = launch.waitFor("screen vorra"))
        sample.figuresDrawn = figures->ms - launch.exec();
    else
        return sample;
    launch.settle();
    const std::pair<QByteArray, QString> visits[] = {
        { "bank", u"ctrl+5"_s },
        { "expenses", u"ctrl+2"_s },
        { "invoices", u"ctrl+3"_s },
        { "clients", u"ctrl+4"_s },
    };
    for (const auto& [screen, keys] : visits)
        sample.firstVisit[screen] = keyTo(launch, keys, "screen " + screen);

    // Back to Expenses, into its search field, and a vendor's name typed.
    qsizetype from = launch.mark();
    launch.press(u"ctrl+2"_s);
    launch.settle();
    for (int tab = 0; tab < 8 && !launch.waitFor("focus expenseSearch", from, 300); ++tab)
        launch.press(u"Tab"_s);
    sample.firstKeystroke = keyTo(launch, u"s"_s, "drawn expenseRows");
    for (const QString& key : { u"t"_s, u"a"_s, u"t"_s })
        sample.laterKeystrokes.append(keyTo(launch, key, "drawn expenseRows"));
    // A new expense while the search is on, and back to the search field.
    keyTo(launch, u"ctrl+n"_s, "drawn expenseEditor", &sample.acts["newExpenseSearching"]);
    focusBy(launch, u"shift+Tab"_s, "expenseSearch");

    // The search emptied again, then acts on the books: a new expense, the next expenses in the list,
    // and the bank's obvious matches.
    launch.press(u"ctrl+a"_s);
    launch.press(u"BackSpace"_s);
    launch.settle();
    keyTo(launch, u"ctrl+n"_s, "drawn expenseEditor", &sample.acts["newExpense"]);
    if (focusBy(launch, u"shift+Tab"_s, "expenseRows")) {
        for (int step = 0; step < 3; ++step)
            keyTo(launch, u"Down"_s, "drawn expenseEditor", &sample.acts["nextExpense"]);
    }
    // Back to the bank, whose lines the new expenses may concern.
    keyTo(launch, u"ctrl+5"_s, "drawn bankLines", &sample.acts["backToBank"]);
    if (focusBy(launch, u"Tab"_s, "matchObvious"))
        keyTo(launch, u"space"_s, "drawn toast", &sample.acts["matchObvious"]);
    return sample;
}

// The n-th launch, made when first asked for.
const Sample& launch(qsizetype n)
{
    static QList<Sample> samples;
    while (samples.size() <= n)
        samples.append(measure());
    return samples[n];
}

// Each case reads the launches in turn, one a repetition.
void report(benchmark::State& state, const std::string& row, const std::function<QList<double>(const Sample&)>& figures)
{
    static std::map<std::string, qsizetype> next;
    const QList<double> values = figures(launch(next[row]++));
    qsizetype i = 0;
    for (auto _ : state) {
        const double ms = i < values.size() ? values[i++] : -1;
        if (ms < 0) {
            state.SkipWithError("the program did not get there");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}
} // namespace

static void execToWindowPainted(benchmark::State& state)
{
    report(state, "windowPainted", [](const Sample& s) { return QList<double> { s.windowPainted }; });
}
static void execToFiguresDrawn(benchmark::State& state)
{
    report(state, "figuresDrawn", [](const Sample& s) { return QList<double> { s.figuresDrawn }; });
}
static void firstVisit(benchmark::State& state, const char* screen)
{
    report(state, screen, [screen](const Sample& s) {
        const auto found = s.firstVisit.find(screen);
        return QList<double> { found == s.firstVisit.end() ? -1 : found->second };
    });
}
// The first letter typed into the search, and the three after it (one repetition is their mean).
static void searchKeystroke(benchmark::State& state, bool first)
{
    report(state, first ? "firstKeystroke" : "laterKeystrokes",
        [first](const Sample& s) { return first ? QList<double> { s.firstKeystroke } : s.laterKeystrokes; });
}

// An act on the books: from its key to what it shows, or the longest turn it held the main thread
// for (one repetition is the mean of the act's keys in a launch).
static void act(benchmark::State& state, const char* name, bool held)
{
    report(state, std::string(name) + (held ? "/held" : "/shown"), [name, held](const Sample& s) {
        const auto found = s.acts.find(name);
        return found == s.acts.end() ? QList<double> { -1 } : held ? found->second.held : found->second.shown;
    });
}

// Medians and the worst of the launches (`--benchmark_repetitions=9`).
#define REAL_PROGRAM(call)                                                                                             \
    call->UseManualTime()                                                                                              \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->ReportAggregatesOnly(true)                                                                                   \
        ->ComputeStatistics(                                                                                           \
            "worst", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
REAL_PROGRAM(BENCHMARK(execToWindowPainted)->Iterations(1));
REAL_PROGRAM(BENCHMARK(execToFiguresDrawn)->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(firstVisit, bank, "bank")->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(firstVisit, expenses, "expenses")->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(firstVisit, invoices, "invoices")->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(firstVisit, clients, "clients")->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(searchKeystroke, first, true)->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(searchKeystroke, later, false)->Iterations(3));
REAL_PROGRAM(BENCHMARK_CAPTURE(act, newExpense, "newExpense", false)->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(act, newExpenseHeld, "newExpense", true)->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(act, newExpenseSearching, "newExpenseSearching", false)->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(act, newExpenseSearchingHeld, "newExpenseSearching", true)->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(act, nextExpense, "nextExpense", false)->Iterations(3));
REAL_PROGRAM(BENCHMARK_CAPTURE(act, nextExpenseHeld, "nextExpense", true)->Iterations(3));
REAL_PROGRAM(BENCHMARK_CAPTURE(act, backToBank, "backToBank", false)->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(act, backToBankHeld, "backToBank", true)->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(act, matchObvious, "matchObvious", false)->Iterations(1));
REAL_PROGRAM(BENCHMARK_CAPTURE(act, matchObviousHeld, "matchObvious", true)->Iterations(1));

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_program = QDir(QCoreApplication::applicationDirPath()).filePath(u"../Vorra/Vorra"_s);
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(u"--program="_s))
            g_program = argument.mid(10);
        if (argument.startsWith(u"--books="_s))
            g_books = argument.mid(8);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
