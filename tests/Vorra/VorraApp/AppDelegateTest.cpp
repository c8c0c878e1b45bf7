#include "ShellAppTestSupport.h"

#include "Fields/DayPicker.h"
#include "RootView/RootView.h"
#include "SettingsView/SettingsWindow.h"
#include "Vorra/AppModel/ExpenseTestSupport.h"
#include "VorraApp/QuitSignals.h"
#include "VorraApp/SingleInstance.h"

#include "Quorix/Quorix.h"
#include "Updater/Updater.h"
#include "support/Patience.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <csignal>

TEST_F(DelegateTest, TheKitStartsFirstInEveryMode)
{
    const struct {
        QProcessEnvironment environment;
        QStringList calls;
        LaunchMode mode;
    } cases[] = {
        { environment({ { u"VORRA_SNAPSHOT_DIR"_s, u""_s } }), { u"kit"_s, u"hooks"_s, u"snapshot:"_s },
            LaunchMode::snapshot },
        { environment({ { u"VORRA_SNAPSHOT_DIR"_s, u"/tmp/shots"_s }, { u"VORRA_SELFTEST_DIR"_s, u"/tmp/run"_s } }),
            { u"kit"_s, u"hooks"_s, u"snapshot:/tmp/shots"_s }, LaunchMode::snapshot },
        { environment({ { u"VORRA_SELFTEST_DIR"_s, u"/tmp/run"_s } }), { u"kit"_s, u"hooks"_s, u"selftest"_s },
            LaunchMode::selfTest },
    };
    for (const auto& c : cases) {
        makeDelegate();
        m_calls.clear();
        EXPECT_EQ(m_delegate->launch(c.environment), c.mode);
        QApplication::processEvents(); // the self-test starts once the event loop runs
        EXPECT_EQ(m_calls, c.calls);
        // Neither mode opens the user's books or a window with a stored frame; the screenshot
        // mode photographs a main window of the default size.
        EXPECT_FALSE(m_model->books().loaded());
        EXPECT_EQ(m_delegate->window() != nullptr, c.mode == LaunchMode::snapshot);
        EXPECT_FALSE(QSettings().contains(MainWindow::frameKey()));
    }
    EXPECT_EQ(m_brand, (QList<QColor> { QColor(u"#1E4A66"_s), QColor(u"#E0A526"_s) }));
}

TEST_F(DelegateTest, UpdatesKeepClearOfTheBooksInUse)
{
    AppDelegate delegate(*m_model);
    delegate.startKit(AppDelegate::brand());
    Updater* updater = Quorix::updater();
    ASSERT_TRUE(updater->protectedFolders);
    EXPECT_TRUE(updater->protectedFolders().contains(m_model->books().store().folder()));
    m_model->openSample();
    EXPECT_TRUE(updater->protectedFolders().contains(m_model->books().store().folder())) << "the books open now";
    updater->protectedFolders = nullptr;
    updater->requestQuit = nullptr;
}

TEST_F(DelegateTest, NormalLaunchLoadsTheBooksAndShowsTheWindow)
{
    MainWindow& window = launchNormally();
    EXPECT_EQ(m_calls, (QStringList { u"kit"_s, u"hooks"_s }));
    EXPECT_TRUE(m_model->books().loaded());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), u"Vorra"_s);
    EXPECT_EQ(child<RootView>(&window, u"rootView"_s)->minimumSize(), QSize(1020, 660));
    EXPECT_GE(window.minimumSizeHint().width(), 1020);
}

TEST_F(DelegateTest, TheWindowFrameIsKeptUnderVorraMain)
{
    MainWindow& window = launchNormally();
    window.resize(1100, 700);
    ASSERT_TRUE(m_delegate->requestQuit());
    EXPECT_TRUE(QSettings().contains(u"VorraMain"_s));

    makeDelegate();
    MainWindow& again = launchNormally();
    EXPECT_EQ(again.size(), QSize(1100, 700));
}

TEST_F(DelegateTest, QuittingSavesAndEndsTheLoop)
{
    launchNormally();
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Studio"_s; });
    int asked = 0;
    m_model->confirm = [&](const Question&) { return ++asked, false; };
    EXPECT_TRUE(m_delegate->requestQuit());
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(libraryOnDisk()->business.name, u"Studio"_s);
}

TEST_F(DelegateTest, AFailedSaveAtQuitAsksFirst)
{
    MainWindow& window = launchNormally();
    // The library file's place is taken by a folder: the save fails.
    QFile::remove(libraryFile());
    ASSERT_TRUE(QDir().mkpath(libraryFile()));
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Studio"_s; });

    std::optional<Question> question;
    bool answer = false;
    m_model->confirm = [&](const Question& asked) {
        question = asked;
        return answer;
    };
    QStringList told;
    QObject::connect(m_delegate.get(), &AppDelegate::quitBegun, [&told] { told.append(u"begun"_s); });
    QObject::connect(m_delegate.get(), &AppDelegate::quitCalledOff, [&told] { told.append(u"called off"_s); });
    // Closing the window is a quit; Cancel keeps the program and its window, which takes the files
    // of later launches again.
    QCloseEvent close;
    QApplication::sendEvent(&window, &close);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, u"Vorra couldn’t save your books"_s);
    EXPECT_EQ(question->message, *m_model->books().saveError());
    EXPECT_EQ(question->button, u"Quit Anyway"_s);
    EXPECT_EQ(question->risk, Question::Risk::loses); // Return keeps the program and the changes

    EXPECT_EQ(m_quits, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(told, (QStringList { u"begun"_s, u"called off"_s }));

    answer = true;
    EXPECT_TRUE(m_delegate->requestQuit());
    EXPECT_EQ(m_quits, 1);
}

TEST_F(DelegateTest, BooksSavedBesideAReplacedLibraryFileQuitWithoutAsking)
{
    launchNormally();
    Library restored;
    restored.business.name = u"Restored"_s;
    LibraryStore(libraryPath()).save(restored);
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Studio"_s; });
    int asked = 0;
    m_model->confirm = [&](const Question&) { return ++asked, false; };
    EXPECT_TRUE(m_delegate->requestQuit());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(libraryOnDisk()->business.name, u"Restored"_s);
    ASSERT_TRUE(m_model->books().saveError());
    EXPECT_TRUE(m_model->books().saveError()->contains(u"saved beside it"_s));
}

TEST_F(DelegateTest, ASignalSavesAndQuitsWithoutAsking)
{
    launchNormally();
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Studio"_s; });
    int asked = 0;
    m_model->confirm = [&](const Question&) { return ++asked, false; };
    m_delegate->quitWithoutAsking();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(libraryOnDisk()->business.name, u"Studio"_s);
}

TEST_F(DelegateTest, AQuitWithNoChangeWritesNothing)
{
    const struct {
        const char* name;
        void (AppDelegate::*quit)();
    } ways[] = {
        { "the user's quit", nullptr },
        { "a signal", &AppDelegate::quitWithoutAsking },
        { "the end of the event loop", &AppDelegate::aboutToQuit },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        makeDelegate();
        launchNormally();
        const QDateTime written = QDateTime::fromSecsSinceEpoch(1'600'000'000);
        {
            QFile file(libraryFile());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
        }
        QFile file(libraryFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        if (way.quit)
            (m_delegate.get()->*way.quit)();
        else
            EXPECT_TRUE(m_delegate->requestQuit());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        EXPECT_EQ(QFileInfo(libraryFile()).lastModified(), written);
    }

    // A first run quit before any change leaves no library behind, so it is a first run again.
    QDir(libraryPath()).removeRecursively();
    makeDelegate();
    m_delegate->launch(environment());
    EXPECT_EQ(m_model->screenState().sheet(), Sheet::onboarding());
    EXPECT_TRUE(m_delegate->requestQuit());
    EXPECT_FALSE(QFileInfo::exists(libraryPath()));
}

// The terminal the program was started from closes (SIGHUP) within the save delay: the edit is
// saved on the way out, as for SIGTERM.
TEST_F(DelegateTest, HangingUpWithinTheSaveDelayKeepsTheEdit)
{
    launchNormally();
    QuitSignals quitSignals;
    ASSERT_TRUE(quitSignals.isInstalled());
    QObject::connect(&quitSignals, &QuitSignals::received, m_delegate.get(), &AppDelegate::quitWithoutAsking);
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Studio"_s; });
    ASSERT_TRUE(m_model->savePending());
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_quits == 1; }, kPatientMs));
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(libraryOnDisk()->business.name, u"Studio"_s);
}

// A date half typed in the expense editor when the program quits is in the books it saves, whichever
// way it quits: the window closed, Ctrl+Q, a signal, or the end of the event loop.
TEST_F(DelegateTest, ADateHalfTypedWhenTheProgramQuitsIsInTheBooksItSaves)
{
    const struct {
        const char* way;
        std::function<void(MainWindow&)> quit;
    } ways[] = {
        { "the window closed",
            [](MainWindow& window) {
                QCloseEvent close;
                QApplication::sendEvent(&window, &close);
            } },
        { "Ctrl+Q", [](MainWindow&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier); } },
        { "a signal", [this](MainWindow&) { m_delegate->quitWithoutAsking(); } },
        { "the end of the event loop", [this](MainWindow&) { m_delegate->aboutToQuit(); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        makeDelegate();
        Library books;
        books.expenses = { expenseOf(u"Café"_s, Day(2026, 10, 14), 45000) };
        LibraryStore(libraryPath()).save(books);
        launchAndWait();
        MainWindow& window = *m_delegate->window();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
        m_model->screenState().setScreen(Screen::expenses);
        m_model->selection().setSelectedExpense(books.expenses.first().id);
        DayPicker* date = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                date = window.findChild<DayPicker*>(u"dayPicker"_s);
                return date && date->isVisible() && date->text() == u"14 Oct 2026"_s;
            },
            kPatientMs));
        date->setFocus(Qt::TabFocusReason); // on the day
        for (const QChar key : u"24 Nov 2026"_s)
            QTest::keyClick(date, key.toLatin1());
        ASSERT_EQ(m_model->books().lib().expenses.first().date, Day(2026, 10, 14)) << "written while typed";
        way.quit(window);
        ASSERT_TRUE(libraryOnDisk());
        EXPECT_EQ(libraryOnDisk()->expenses.first().date, Day(2026, 11, 24));
    }
}

TEST_F(DelegateTest, ADamagedLibraryQuitsWithoutWritingOverIt)
{
    damageLibraryFile();
    launchAndWait();
    ASSERT_TRUE(m_model->books().loadError());
    EXPECT_TRUE(m_delegate->requestQuit());
    EXPECT_EQ(m_quits, 1);
    QFile again(libraryFile());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("{ broken"));
}

TEST_F(DelegateTest, TheRealQuitEndsTheEventLoopWithTheWindowOpen)
{
    MainWindow& window = launchNormally();
    m_delegate->quitApplication = [] { QCoreApplication::quit(); };
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Studio"_s; });
    // The quit closes every window first: the main window must let it.
    QTimer::singleShot(0, m_delegate.get(), &AppDelegate::quitWithoutAsking);
    // A loop that did not end on its own ends with 7; the guard goes with the test, so a later test
    // in the same program never sees its exit.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(libraryOnDisk()->business.name, u"Studio"_s);
}

TEST_F(DelegateTest, FilesOpenedBeforeTheLoadGoIntoTheLoadedBooks)
{
    m_delegate->openFiles({ QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif") });
    EXPECT_TRUE(m_model->books().lib().transactions.isEmpty());
    launchNormally();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_delegate->isFilingFiles(); }, kPatientMs));
    EXPECT_FALSE(m_model->books().lib().transactions.isEmpty());
    // Files from outside move nothing: the toast offers to show them.
    EXPECT_EQ(m_model->screenState().screen(), Screen::vorra);
    ASSERT_TRUE(m_model->toast().current());
    EXPECT_EQ(m_model->toast().current()->action, u"Show"_s);
    // And they were saved with the books, not into the placeholder before the load.
    m_delegate->requestQuit();
    EXPECT_EQ(libraryOnDisk()->transactions.size(), m_model->books().lib().transactions.size());
}

// Files handed over while the books are read wait for them too, rather than meeting books that take
// no change.
TEST_F(DelegateTest, FilesOpenedWhileTheBooksAreReadGoIntoTheLoadedBooks)
{
    LibraryStore(libraryPath()).save(Library());
    m_delegate->launch(environment());
    ASSERT_TRUE(m_model->books().loading());
    m_delegate->openFiles({ QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif") });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_model->books().lib().transactions.isEmpty(); }, kPatientMs));
}

// Files handed over once the program that held the books let go of them, while this one reads them
// again, wait for that read too: the program takes files from the moment it holds the books.
TEST_F(DelegateTest, FilesHandedWhileHeldBooksAreReadAgainGoIntoThem)
{
    LibraryStore(libraryPath()).save(Library());
    auto holder = std::make_unique<AppModel>(libraryPath(), std::make_shared<ManualScheduler>());
    holder->load();
    launchAndWait();
    ASSERT_TRUE(m_model->books().heldBy());
    holder.reset(); // the other program quits
    m_scheduler->advance(AppModel::kHeldBooksLookMs);
    ASSERT_TRUE(m_model->books().loading());
    m_delegate->openFiles({ QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif") });
    EXPECT_TRUE(m_delegate->isFilingFiles());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_model->books().lib().transactions.isEmpty(); }, kPatientMs));
    EXPECT_FALSE(m_model->books().readOnly());
}

// Files opened with the program or handed to it just before it quits, however it quits, and also
// before its books are in, are read and filed before the save on the way out, which holds them.
TEST_F(DelegateTest, FilesOpenedJustBeforeAQuitAreInTheBooksItSaves)
{
    const struct {
        const char* name;
        void (AppDelegate::*quit)();
        bool beforeTheBooksAreIn;
        QString vendor;
    } ways[] = {
        { "the user's quit", nullptr, false, u"Fresh Mart"_s },
        { "a signal", &AppDelegate::quitWithoutAsking, false, u"Blue Cafe"_s },
        { "the end of the event loop", &AppDelegate::aboutToQuit, false, u"Paper House"_s },
        { "a signal before the books are in", &AppDelegate::quitWithoutAsking, true, u"Corner Store"_s },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        makeDelegate();
        LibraryStore(libraryPath()).save(Library());
        if (way.beforeTheBooksAreIn)
            m_delegate->launch(environment());
        else
            launchAndWait();
        m_delegate->openFiles({ writeFile(tempPath(way.vendor + u".eml"_s),
            "From: \"" + way.vendor.toUtf8() + "\" <orders@shop.example>\r\nSubject: Receipt\r\n\r\n"
                + way.vendor.toUtf8() + "\r\nTotal: Rs. 90.00\r\n") });
        int begun = 0;
        QObject::connect(m_delegate.get(), &AppDelegate::quitBegun, [&begun] { ++begun; });
        if (way.quit)
            (m_delegate.get()->*way.quit)();
        else
            EXPECT_TRUE(m_delegate->requestQuit());
        EXPECT_EQ(begun, 1);
        EXPECT_FALSE(m_delegate->isFilingFiles());
        const std::optional<Library> saved = libraryOnDisk();
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->expenses.size(), 1);
        EXPECT_EQ(saved->expenses.first().vendor, way.vendor);
        EXPECT_EQ(saved->expenses.first().attachments.size(), 1);
    }
}

// Settings… opens the one settings window over the open books, with the self-update's page the
// delegate makes as its last tab, and raises the same window when chosen again.
TEST_F(DelegateTest, SettingsCommandOpensTheOneSettingsWindow)
{
    int made = 0;
    m_delegate->settingsUpdates = [&made] {
        return SettingsWindow::Updates { [&made] {
                                            ++made;
                                            auto* page = new QWidget;
                                            page->setObjectName(u"updatesFromTheKit"_s);
                                            return page;
                                        },
            NetworkUse::updateChecks };
    };
    MainWindow& window = launchNormally();
    auto* command = window.findChild<QAction*>(u"settingsAction"_s);
    ASSERT_NE(command, nullptr);
    command->trigger();
    QApplication::processEvents();
    QPointer<SettingsWindow> settings = window.findChild<SettingsWindow*>();
    ASSERT_FALSE(settings.isNull());
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->count(), 6);
    EXPECT_EQ(settings->page(5)->objectName(), u"updatesFromTheKit"_s);
    const auto* privacy = settings->findChild<QLabel*>(u"privacyNote"_s);
    ASSERT_NE(privacy, nullptr);
    EXPECT_TRUE(privacy->text().endsWith(u"Checking for updates is the only request Vorra makes over the network."_s))
        << "the delegate's word on the network reaches the Library tab";
    EXPECT_EQ(settings->currentIndex(), 0);

    command->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window.findChildren<SettingsWindow*>().size(), 1);
    EXPECT_EQ(made, 1);
    settings->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(settings.isNull());
}

// Receipts and statements brought in while the sample books are shown go into the user's own books,
// whichever way they come: the window goes back to those books first, as "Start my own books" does,
// and the sample books, rebuilt the next time, gain nothing.
TEST_F(DelegateTest, FilesBroughtInOverTheSampleBooksGoIntoTheOwnBooks)
{
    const ScopedVariable library("VORRA_LIBRARY_DIR", libraryPath());
    MainWindow& window = launchNormally();
    const auto press = [&window](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window, kPatientMs);
        QTest::keyClick(&window, key, modifiers);
    };
    const QString statements = QStringLiteral(VORRA_TEST_DATA "/statements/");
    SingleInstance running(tempPath(u"vorra-test.socket"_s));
    ASSERT_TRUE(running.listen());
    QObject::connect(&running, &SingleInstance::filesReceived, m_delegate.get(), &AppDelegate::openFiles);
    QStringList chosen;
    m_model->pickFiles = [&chosen](const FileTypes&) { return std::exchange(chosen, {}); };
    QFuture<bool> handed;

    const struct {
        const char* way;
        QString file;
        std::function<void(const QString& file)> bringIn;
    } ways[] = {
        { "opened with Vorra while it runs", statements + u"quicken.qif"_s,
            [&](const QString& file) {
                handed = QtConcurrent::run(
                    [path = running.path(), file] { return SingleInstance(path).handOver({ file }); });
            } },
        { "dropped on the window", writeFile(tempPath(u"lunch.jpg"_s), "not a picture"),
            [&](const QString& file) {
                QMimeData mime;
                mime.setUrls({ QUrl::fromLocalFile(file) });
                QWidget* view = child<RootView>(&window, u"rootView"_s);
                QDragEnterEvent enter(view->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view, &enter);
                QDropEvent drop(QPointF(view->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view, &drop);
            } },
        { "chosen with Add Receipts…", writeFile(tempPath(u"taxi.png"_s), "not a picture either"),
            [&](const QString& file) {
                chosen = { file };
                press(Qt::Key_I, Qt::ControlModifier);
            } },
        { "chosen with Import Bank Statement…", statements + u"icici-withdrawal-deposit.csv"_s,
            [&](const QString& file) {
                chosen = { file };
                press(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
            } },
    };
    // Whether the books hold the file, as a statement's lines or a receipt.
    const auto holds = [](const Library& books, const QString& file) {
        const QString name = QFileInfo(file).fileName();
        return std::any_of(books.transactions.begin(), books.transactions.end(), [&](const BankTransaction& line) {
            return line.source == name;
        }) || std::any_of(books.expenses.begin(), books.expenses.end(), [&](const Expense& expense) {
            return !expense.attachments.isEmpty() && expense.attachments.first().originalName == name;
        });
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        m_model->openSample();
        ASSERT_TRUE(m_model->books().isSample());
        const QString sample = m_model->books().store().folder();
        way.bringIn(way.file);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_model->screenState().scanning() == 0 && holds(m_model->books().lib(), way.file); },
            kPatientMs));
        EXPECT_FALSE(m_model->books().isSample());
        EXPECT_EQ(m_model->books().store().folder(), libraryPath());
        EXPECT_FALSE(holds(*LibraryStore(sample).load(), way.file));
    }
    ASSERT_TRUE(handed.isFinished());
    EXPECT_TRUE(handed.result());
    EXPECT_TRUE(m_delegate->requestQuit());
    for (const auto& way : ways)
        EXPECT_TRUE(holds(*libraryOnDisk(), way.file)) << way.way;
}
