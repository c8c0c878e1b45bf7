/*
 * Works the update window as a user would, with clicks and key presses, and compares what it shows
 * with the phase of the Updater behind it. The harness supplies the updater, a local server for
 * feeds and archives, and check(), which runs a check before the window is examined. Widgets are
 * found by object name and hidden ones count as absent, so the expected texts and buttons are
 * those a user can see. The window has one fixed id in WindowHost, and the fixture closes it
 * before showing another and after each test.
 */
#include "Views/UpdateView.h"
#include "Quorix/WindowHost.h"
#include "support/Patience.h"
#include "support/UpdaterHarness.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Kind = Updater::Phase::Kind;

namespace {

// Records the pages the view hands to the desktop instead of opening them.
class OpenedPages : public QObject {
    Q_OBJECT
public:
    OpenedPages()
    {
        // The handler is called by its name, "open", which is why this class is a QObject with a
        // public slot. The file and ftp schemes are caught as well, so a page opened by mistake is
        // recorded and doesn't reach the desktop.
        for (const QString& scheme : { u"http"_s, u"https"_s, u"file"_s, u"ftp"_s })
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedPages() override
    {
        // URL handlers apply to the whole process, so they are removed again for the tests that
        // follow.
        for (const QString& scheme : { u"http"_s, u"https"_s, u"file"_s, u"ftp"_s })
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> pages;

public slots:
    void open(const QUrl& url) { pages.append(url); }
};

class UpdateViewTest : public UpdaterHarness {
protected:
    // The update window of `updater`, as the kit shows it.
    QWidget* show(Updater& updater)
    {
        // The id is the same for each updater, so a window left from an earlier one has to go
        // before this one is shown.
        WindowHost::close(u"update"_s);
        WindowHost::show(
            u"update"_s, u"Software Update"_s, QSize(420, 0), [&updater] { return new UpdateView(&updater); });
        return WindowHost::window(u"update"_s);
    }
    void TearDown() override { WindowHost::close(u"update"_s); }

    static QString text(QWidget* window, const char* name)
    {
        const auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
        // A hidden label gives "(hidden)", which keeps it apart from a visible label with an empty
        // text. isVisible is also false when the window itself is closed.
        return label && label->isVisible() ? label->text() : u"(hidden)"_s;
    }
    // The visible buttons, left to right, the default one marked with "*".
    static QStringList buttons(QWidget* window)
    {
        QList<QPushButton*> shown;
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->isVisible())
                shown.append(button);
        }
        // findChildren knows nothing of screen positions, so the buttons are sorted by x. That
        // coordinate is relative to the parent widget, so the order holds as long as the buttons
        // share a parent.
        std::sort(shown.begin(), shown.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        QStringList names;
        // In a Qt button text "&&" stands for one literal ampersand, so "Download && Install" is
        // reported as "Download & Install*" when it is the default.
        for (const QPushButton* button : shown)
            names.append(QString(button->text()).replace(u"&&"_s, u"&"_s) + (button->isDefault() ? u"*"_s : QString()));
        return names;
    }
    // Returns null for a missing or hidden button, so that a test can press only what a user could
    // reach.
    static QPushButton* button(QWidget* window, const char* name)
    {
        auto* found = window->findChild<QPushButton*>(QString::fromLatin1(name));
        return found && found->isVisible() ? found : nullptr;
    }
};

} // namespace

TEST_F(UpdateViewTest, FollowsACheckFromStartToResult)
{
    // The feed offers the same 1.0 that is installed, so the check ends as up to date.
    serveFeed({ u"1.0"_s, u"https://vorra.example"_s });
    const auto updater = makeUpdater();
    QWidget* window = show(*updater);
    // No check has been started yet; the window of an idle updater already reads as checking.
    EXPECT_EQ(text(window, "updateTitle"), u"Checking for updates…"_s);
    EXPECT_TRUE(window->findChild<QWidget*>(u"updateSpinner"_s)->isVisible());
    EXPECT_EQ(buttons(window), QStringList { u"OK*"_s });

    check(*updater, true);
    EXPECT_EQ(text(window, "updateTitle"), u"You’re up to date"_s);
    EXPECT_EQ(text(window, "updateText"), u"Vorra 1.0 is the newest version."_s);
    EXPECT_FALSE(window->findChild<QWidget*>(u"updateSpinner"_s)->isVisible());
    EXPECT_EQ(buttons(window), QStringList { u"OK*"_s });

    // From here on the server answers with status 500, and the user sees the same text as for a
    // lost connection.
    m_server.setRoute(u"/feed.json"_s, { 500, {} });
    check(*updater, true);
    EXPECT_EQ(text(window, "updateTitle"), u"Update problem"_s);
    EXPECT_EQ(
        text(window, "updateText"), u"Couldn’t check for updates. Check your internet connection and try again."_s);
    // The second argument tells a check the user asked for (true) from an automatic one (false).
    check(*updater, false);
    EXPECT_EQ(text(window, "updateTitle"), u"Update problem"_s) << "a failed automatic check leaves what it found";
    EXPECT_EQ(buttons(window), QStringList { u"OK*"_s });
    QTest::mouseClick(button(window, "okButton"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(updater->phase().kind, Kind::failed) << "closing the window changes nothing";
}

TEST_F(UpdateViewTest, ABuildWithoutAFeedSaysSo)
{
    BundleInfo noFeed = bundle();
    noFeed.feedURL.reset();
    const auto updater = makeUpdater(noFeed);
    check(*updater, true);
    QWidget* window = show(*updater);
    EXPECT_EQ(text(window, "updateTitle"), u"Updates are off"_s);
    EXPECT_EQ(text(window, "updateText"), u"This build of Vorra doesn’t check for updates."_s);
    EXPECT_FALSE(window->findChild<QWidget*>(u"updateSpinner"_s)->isVisible());
    EXPECT_EQ(buttons(window), QStringList { u"OK*"_s });
}

TEST_F(UpdateViewTest, OffersAnUpdateByWhatCanBeDone)
{
    UpdateFeed feed = serveUpdate(u"1.1"_s);
    // Without notes the window falls back to naming the installed version. Notes that are present
    // but empty behave differently, as the download test shows.
    feed.notes.reset();
    serveFeed(feed);
    BundleInfo notInstalled = bundle();
    // An empty folder stands for an application that cannot be replaced in place, so the window
    // offers the download page and a hint about where to install. A missing key leads to the same
    // button without the hint, since moving the application wouldn't help.
    notInstalled.folder.clear();
    BundleInfo noKey = bundle();
    noKey.publicKey.reset();
    struct Case {
        const char* what;
        BundleInfo info;
        QStringList buttons;
        QString moveHint;
    };
    const QString hidden = u"(hidden)"_s;
    const Case cases[] = {
        { "installed, signed", bundle(), { u"Later"_s, u"Download & Install*"_s }, hidden },
        { "cannot be replaced", notInstalled, { u"Later"_s, u"Open Download Page*"_s },
            u"Install Vorra in a folder of its own that you can write to, to get updates automatically."_s },
        { "no key", noKey, { u"Later"_s, u"Open Download Page*"_s }, hidden },
    };
    for (const Case& test : cases) {
        const auto updater = makeUpdater(test.info);
        // With automatic downloads on, the check would go straight on to fetching the update and
        // the window wouldn't stop at the offer.
        updater->setAutomaticallyDownloads(false);
        check(*updater, true);
        QWidget* window = show(*updater);
        EXPECT_EQ(text(window, "updateTitle"), u"Vorra 1.1 is available"_s) << test.what;
        EXPECT_EQ(text(window, "updateNotes"), u"You have 1.0."_s) << test.what;
        EXPECT_EQ(buttons(window), test.buttons) << test.what;
        EXPECT_EQ(text(window, "updateMoveHint"), test.moveHint) << test.what;
    }
}

TEST_F(UpdateViewTest, DownloadsAndInstallsFromTheWindow)
{
    UpdateFeed feed = serveUpdate(u"1.1"_s);
    feed.notes = QString();
    serveFeed(feed);
    m_server.setRoute(u"/update.zip"_s, { 200, m_archive, true, -1, 256, 20 });
    const auto updater = makeUpdater();
    updater->setAutomaticallyDownloads(false);
    check(*updater, true);
    QWidget* window = show(*updater);
    EXPECT_EQ(text(window, "updateNotes"), QString()) << "empty notes show as an empty row";
    // Return presses the default button, here "Download & Install". The phase changes within the
    // key press, so no waiting is needed before the next check.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(updater->phase().kind, Kind::downloading);
    EXPECT_EQ(text(window, "updateTitle"), u"Downloading Vorra 1.1…"_s);
    EXPECT_TRUE(window->findChild<QProgressBar*>(u"updateProgress"_s)->isVisible());
    EXPECT_TRUE(buttons(window).isEmpty());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible()) << "Return does nothing while downloading";

    // Download and staging proceed while qWaitFor runs the event loop, and the open window has to
    // follow without being shown again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater->phase().kind == Kind::ready; }, kPatientMs));
    EXPECT_EQ(text(window, "updateTitle"), u"Vorra 1.1 is ready"_s);
    EXPECT_EQ(text(window, "updateInstallNote"), u"It installs automatically the next time you quit Vorra."_s);
    EXPECT_EQ(buttons(window), (QStringList { u"Later"_s, u"Restart Now*"_s }));
    // Return now means "Restart Now". The harness counts the request to quit, so the test process
    // keeps running, and the updater remembers to start the application again after installing.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(m_quitRequests, 1);
    EXPECT_TRUE(updater->relaunchAfterInstall());
}

TEST_F(UpdateViewTest, OpensOnlyWebPages)
{
    OpenedPages opened;
    BundleInfo notInstalled = bundle();
    notInstalled.folder.clear();
    // The page address comes from the feed, so only a web address may be passed to the desktop.
    // The window closes after the click in all three cases, whether a page was opened or not.
    for (const QString& page :
        { u"file:///usr/bin/xterm"_s, u"ftp://vorra.example/x"_s, u"https://vorra.example/1.1"_s }) {
        serveFeed({ u"1.1"_s, page });
        const auto updater = makeUpdater(notInstalled);
        check(*updater, true);
        QWidget* window = show(*updater);
        QTest::mouseClick(button(window, "openPageButton"), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible()) << page.toStdString();
    }
    // Three clicks leave one recorded page: the file and ftp addresses were dropped.
    EXPECT_EQ(opened.pages, QList<QUrl> { QUrl(u"https://vorra.example/1.1"_s) });
}

TEST_F(UpdateViewTest, ALongTitleWrapsAndTheWindowGrowsDown)
{
    BundleInfo longName = bundle();
    longName.name = u"Vorra Bookkeeping for Small Studios and Very Particular Freelancers"_s;
    // Both updaters read this one feed, so the windows differ only by the application's name in
    // their texts.
    serveFeed({ u"2025.10.1-preview"_s, u"https://vorra.example"_s, u"Notes."_s });
    const auto shortOne = makeUpdater();
    shortOne->setAutomaticallyDownloads(false);
    check(*shortOne, true);
    // The height is read right away, because the next call to show closes this window.
    const int shortHeight = show(*shortOne)->height();
    const auto longOne = makeUpdater(longName);
    longOne->setAutomaticallyDownloads(false);
    check(*longOne, true);
    QWidget* window = show(*longOne);
    // The width stays at the 420 that show asks for, so the longer text can only add to the
    // height.
    EXPECT_EQ(window->width(), 420);
    EXPECT_GT(window->height(), shortHeight);
}

#include "UpdateViewTest.moc"
