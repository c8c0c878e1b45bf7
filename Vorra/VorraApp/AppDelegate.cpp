#include "AppDelegate.h"

#include "MainWindow.h"

#include "AppModel/AppModel.h"
#include "AppModel/BankSuggestions.h"
#include "AppModel/BookFigures.h"
#include "AppModel/IncomingFiles.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/PDFArchive.h"
#include "Fields/TypingEnd.h"
#include "Platform/DesktopHooks.h"
#include "SelfTest/SelfTest.h"
#include "SettingsView/SettingsWindow.h"
#include "Snapshot/Snapshotter.h"
#include "Theme/TypeWarmUp.h"

#include "Quorix/Quorix.h"
#include "Updater/Updater.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Brings the program forward for a later launch without moving the keyboard: while a window of the
// program has it, nothing changes (raising the main window would take it from a sheet, a dialog or
// the settings window, and a box there would lose the keys that follow). Otherwise the window the
// keyboard belongs in comes forward: the sheet or dialog over the main window, else the window.
void comeForward(QWidget& window)
{
    if (QApplication::activeWindow())
        return;
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
    target->raise();
    target->activateWindow();
}

} // namespace

AppDelegate::AppDelegate(AppModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    startKit = [this](const QList<QColor>& colours) {
        Quorix::start(colours);
        // "Restart Now" quits the way the user's quit does, so the books are saved first.
        Quorix::updater()->requestQuit = [this] { requestQuit(); };
        // An update never replaces a folder that holds the books or lies in them.
        Quorix::updater()->protectedFolders = [&model = m_model] {
            return QStringList { OpenBooks::of(model).store().folder(), AppModel::libraryFolder() };
        };
    };
    installHooks = installDesktopHooks;
    runSnapshot = Snapshotter::run;
    runSelfTest = SelfTest::run;
    quitApplication = [] { QCoreApplication::quit(); };
    makeCheckForUpdatesAction = [](QObject* owner) { return Quorix::makeCheckForUpdatesAction(owner); };
    settingsUpdates = SettingsWindow::kitUpdates;
}

AppDelegate::~AppDelegate() = default;

QString AppDelegate::saveFailedTitle()
{
    return u"Vorra couldn’t save your books"_s;
}

QString AppDelegate::quitAnywayButton()
{
    return u"Quit Anyway"_s;
}

QList<QColor> AppDelegate::brand()
{
    return { QColor(0x1E, 0x4A, 0x66), QColor(0xE0, 0xA5, 0x26) };
}

LaunchMode AppDelegate::launch(const QProcessEnvironment& environment)
{
    startKit(brand());
    installHooks(m_model);
    const LaunchMode mode = launchMode(environment);
    switch (mode) {
    case LaunchMode::snapshot:
        // The mode photographs the main window over throw-away books of its own.
        m_saveOnQuit = false;
        m_window = std::make_unique<MainWindow>(m_model, menuApplication());
        m_window->resize(MainWindow::defaultSize);
        m_window->show();
        runSnapshot(environment.value(u"VORRA_SNAPSHOT_DIR"_s));
        return mode;
    case LaunchMode::selfTest:
        // Once the event loop runs, as the self-test expects.
        QMetaObject::invokeMethod(
            this, [this] { runSelfTest(); }, Qt::QueuedConnection);
        return mode;
    case LaunchMode::normal:
        break;
    }

    // The window is drawn while the books are read on a worker, and filled when they are in.
    m_loadBegun = true;
    m_model.loadInBackground([this] {
        m_launched = true;
        // The bank lines' suggestions need the books indexed: that is begun once the books are in,
        // at a low priority, so that a first visit of the bank screen finds it made.
        if (!OpenBooks::of(m_model).lib().transactions.isEmpty())
            m_model.bookFigures().bankSuggestions().prepareInBackground(OpenBooks::of(m_model).lib());
        const QStringList waiting = std::exchange(m_waitingFiles, {});
        if (!waiting.isEmpty())
            file(waiting);
        // Once the books' figures are drawn, the type the other screens use is made ready.
        if (m_window)
            Theme::warmUpType(m_window.get());
    });
    // Files that waited for books read again are filed once they are in (the first read files its
    // own above).
    connect(&OpenBooks::of(m_model), &OpenBooks::waitingForBooksChanged, this, [this] {
        if (m_launched && !OpenBooks::of(m_model).loading() && !m_waitingFiles.isEmpty())
            file(std::exchange(m_waitingFiles, {}));
    });
    m_window = std::make_unique<MainWindow>(m_model, menuApplication());
    connect(m_window.get(), &MainWindow::closeRequested, this, &AppDelegate::requestQuit);
    m_window->restoreFrame();
    m_window->show();
    return mode;
}

MenuCommands::Application AppDelegate::menuApplication()
{
    MenuCommands::Application application;
    application.quit = [this] { requestQuit(); };
    application.showSettings = [this] { showSettingsWindow(m_model, m_window.get(), settingsUpdates()); };
    application.showAbout = [this] { showAbout(); };
    application.openHelp = [] {
        const QUrl address(MenuCommands::helpAddress(), QUrl::StrictMode);
        if (address.isValid())
            QDesktopServices::openUrl(address);
    };
    application.makeCheckForUpdatesAction = makeCheckForUpdatesAction;
    return application;
}

void AppDelegate::showAbout()
{
    QMessageBox about(m_window.get());
    about.setWindowTitle(u"About Vorra"_s);
    about.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    about.setTextFormat(Qt::PlainText);
    about.setText(u"Vorra "_s + QCoreApplication::applicationVersion());
    about.setInformativeText(u"Books for a small business, kept on this computer."_s);
    about.exec();
}

void AppDelegate::openFiles(const QStringList& files)
{
    if (!m_launched) {
        // The books the files belong in are not open yet; they wait for the load.
        m_waitingFiles += files;
        return;
    }
    if (m_window && !m_leaving)
        comeForward(*m_window);
    if (files.isEmpty())
        return;
    // Books read again, once the program that held them let go of them, take no change until they
    // are in: this program takes the files handed to it from the moment it holds the books, and
    // they wait for the read rather than meet books that refuse them.
    if (OpenBooks::of(m_model).loading()) {
        m_waitingFiles += files;
        return;
    }
    file(files);
}

void AppDelegate::file(const QStringList& files)
{
    m_filing.removeIf([](const QFuture<void>& filing) { return filing.isFinished(); });
    m_filing.append(IncomingFiles::open(m_model, files));
}

bool AppDelegate::isFilingFiles() const
{
    // A filing given up is over too: its future is finished, cancelled.
    return std::any_of(m_filing.cbegin(), m_filing.cend(), [](const QFuture<void>& filing) {
        return !filing.isFinished();
    }) || (!m_waitingFiles.isEmpty() && ((m_loadBegun && !m_launched) || OpenBooks::of(m_model).loading()));
}

void AppDelegate::beginQuit()
{
    // A date half typed when the program quits goes into the books it saves on the way out.
    TypingEnd::now();
    if (!m_leaving) {
        m_leaving = true;
        // Files of launches that reached the program already come in here, and are filed too.
        emit quitBegun();
    }
    // The receipts are read and the statements imported on workers, each finished on this thread:
    // the loop turns for them, not for the user, who has asked to quit.
    while (isFilingFiles())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

bool AppDelegate::requestQuit()
{
    if (m_quitting)
        return true;
    beginQuit();
    m_model.saveNow();
    // Books saved beside a library file that was replaced meanwhile are safe: nothing to ask.
    if (OpenBooks::of(m_model).loaded() && OpenBooks::of(m_model).saveError() && m_model.hasUnsavedChanges()) {
        // Quitting loses the changes that could not be saved: the question keeps them by default.
        if (!m_model.confirm({ saveFailedTitle(), *OpenBooks::of(m_model).saveError(), quitAnywayButton(),
                Question::Risk::loses })) {
            m_leaving = false;
            emit quitCalledOff();
            return false;
        }
    }
    m_quitting = true;
    if (m_window) {
        m_window->saveFrame();
        m_window->allowClose();
    }
    quitApplication();
    return true;
}

void AppDelegate::quitWithoutAsking()
{
    if (!m_quitting) {
        beginQuit();
        m_quitting = true;
        m_model.saveNow();
        if (m_window)
            m_window->saveFrame();
    }
    if (m_window)
        m_window->allowClose();
    quitApplication();
}

void AppDelegate::aboutToQuit()
{
    beginQuit();
    // The PDFs still being written into the library are finished whatever else quitting does.
    m_model.pdfArchive().waitForPending();
    if (m_quitting || !m_saveOnQuit)
        return;
    m_quitting = true;
    m_model.saveNow();
    if (m_window)
        m_window->saveFrame();
}
