#pragma once

#include "LaunchMode.h"
#include "MenuCommands.h"

#include "SettingsView/SettingsWindow.h"

#include <QColor>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <memory>

class AppModel;
class MainWindow;

// The application's course: the launch (the kit first, then the screenshot mode, the self-test or
// the books in the main window), files opened with the program, and quitting, which saves and asks
// before losing edits to a failed save. It owns the main window.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(AppModel& model, QObject* parent = nullptr);
    ~AppDelegate() override;

    // What the launch calls on the world outside; tests put their own in place.
    std::function<void(const QList<QColor>& brand)> startKit;
    std::function<void(AppModel& model)> installHooks;
    std::function<void(const QString& folder)> runSnapshot;
    std::function<void()> runSelfTest;
    // Ends the event loop (the application quits from there, after closing its windows).
    std::function<void()> quitApplication;
    // Makes the menus' check-for-updates command; none in a build without an update feed.
    std::function<QAction*(QObject* parent)> makeCheckForUpdatesAction;
    // What the settings window shows of the self-update: its page, the last tab, and whether the
    // build looks for updates.
    std::function<SettingsWindow::Updates()> settingsUpdates;

    // The brand colours handed to the kit: tin, then coin.
    static QList<QColor> brand();

    // Starts the kit, then runs the mode the environment asks for. In the normal mode it reads the
    // library on a worker while it gives the window its stored frame and shows it; once the books
    // are in, it is launched and opens the files that came first.
    LaunchMode launch(const QProcessEnvironment& environment);
    bool isLaunched() const { return m_launched; }

    // Statements are imported and the other files go to the receipt intake, as files from outside:
    // nothing the person has moves (Arrival::handedOver). Files that come before the library is
    // loaded wait for it. The program comes to the front, unless it has the keyboard already.
    void openFiles(const QStringList& files);

    // Every quit first ends the typing in the field with the keyboard (a date half typed), takes no
    // more files from later launches (quitBegun) and waits until the files opened with the program
    // or handed to it are in the books, so that the save on the way out holds them.
    // The user's quit (the menu, closing the window, the updater's restart): saves at once and
    // ends the program; when that save fails, asks first, and a No keeps the program running.
    // True when the program is ending.
    bool requestQuit();
    // A quit from a signal: saves and ends without asking.
    void quitWithoutAsking();
    // The last save before the event loop ends, for a quit that did not come through here.
    void aboutToQuit();

    MainWindow* window() const { return m_window.get(); }
    // Whether files opened with the program or handed to it are still on their way into the books.
    bool isFilingFiles() const;

    // The question asked when the save made at quit fails.
    static QString saveFailedTitle();
    static QString quitAnywayButton();

signals:
    // The program sets out to quit: later launches are to wait for the books, not hand files over.
    void quitBegun();
    // The user kept the program running after all.
    void quitCalledOff();

private:
    MenuCommands::Application menuApplication();
    void showAbout();
    void file(const QStringList& files);
    void beginQuit();

    AppModel& m_model;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_waitingFiles;
    // The filings of files handed to the intake, each on its way into the books until its future has
    // finished.
    QList<QFuture<void>> m_filing;
    bool m_loadBegun = false;
    bool m_launched = false;
    bool m_leaving = false;
    bool m_quitting = false;
    // The screenshot mode's books are thrown away: nothing is saved when it quits.
    bool m_saveOnQuit = true;
};
