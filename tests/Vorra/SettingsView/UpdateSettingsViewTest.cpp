#include "SettingsTestSupport.h"

#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "SettingsView/SettingsTabBar.h"
#include "SettingsView/SwitchButton.h"
#include "SettingsView/UpdateSettingsView.h"

#include "Updater/Updater.h"
#include "support/Patience.h"

#include <QAccessible>

using namespace Qt::Literals::StringLiterals;
using Appearance = Theme::Appearance;

namespace {

// The settings window with its Updates tab over an updater of version 1.0 of its own, with an update
// feed or without one; the updater's choices are kept in a file of the test's.
class UpdatesTabTest : public SettingsTest {
protected:
    enum class Feed { none, closedPort };

    SettingsWindow* openUpdates(Feed feed, Appearance appearance = Appearance::light)
    {
        m_settings.reset();
        BundleInfo bundle;
        bundle.shortVersion = u"1.0"_s;
        bundle.name = u"Vorra"_s;
        // Nothing listens there: a check ends at once, refused.
        if (feed == Feed::closedPort)
            bundle.feedURL = u"http://127.0.0.1:1/feed.json"_s;
        m_updater = std::make_unique<Updater>(
            bundle, std::make_unique<QSettings>(tempPath(u"updates.ini"_s), QSettings::IniFormat));
        m_updater->showWindow = [this] { ++m_windowsShown; };
        m_settings = std::make_unique<SettingsWindow>(*m_model, SettingsWindow::updatesOf(m_updater.get()));
        Theme::forceAppearance(m_settings.get(), appearance);
        m_settings->setCurrentIndex(updatesPage);
        m_settings->show();
        QApplication::setActiveWindow(m_settings.get());
        (void)QTest::qWaitForWindowActive(m_settings.get(), kPatientMs);
        settle();
        return m_settings.get();
    }

    QString status() const { return find<ThemedLabel>(u"updateStatus"_s)->text(); }
    // What the Library tab says leaves the computer.
    QString privacy() const { return find<ThemedLabel>(u"privacyNote"_s)->text(); }

    std::unique_ptr<Updater> m_updater;
    int m_windowsShown = 0;
};

} // namespace

// A build without a feed shows its version and says that it doesn't check; it offers no switch and
// no button. One with a feed offers both, enabled.
TEST_F(UpdatesTabTest, OffersOnlyWhatTheBuildCanDo)
{
    SettingsWindow* window = openUpdates(Feed::none);
    QWidget* page = window->page(updatesPage);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(find<ThemedLabel>(u"versionValue"_s)->text(), u"1.0"_s);
    EXPECT_EQ(status(), u"This build of Vorra doesn’t check for updates."_s);
    EXPECT_TRUE(page->findChildren<QAbstractButton*>().isEmpty());
    EXPECT_EQ(page->findChild<QWidget*>(u"updateCaption"_s), nullptr);

    window = openUpdates(Feed::closedPort);
    page = window->page(updatesPage);
    auto* automatic = find<SwitchButton>(u"autoUpdateToggle"_s);
    auto* checkNow = find<VorraButton>(u"checkNowButton"_s);
    ASSERT_TRUE(automatic && checkNow);
    for (QWidget* control : { static_cast<QWidget*>(automatic), static_cast<QWidget*>(checkNow) })
        EXPECT_TRUE(control->isVisible() && control->isEnabled()) << qPrintable(control->objectName());
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_EQ(automatic->accessibleName(), u"Download and install updates automatically"_s);
    EXPECT_EQ(find<ThemedLabel>(u"updateCaption"_s)->text(),
        u"New versions download in the background and install when you quit Vorra."_s);
    EXPECT_EQ(status(), QString()) << "no check has succeeded yet";
}

// The Library tab says what this build asks of the network: nothing, in a build without a feed; the
// update checks and nothing else, in one with a feed.
TEST_F(UpdatesTabTest, TheLibraryTabSaysWhatThisBuildAsksOfTheNetwork)
{
    const QString offline
        = u"Vorra has no account and no server. Receipts are read with on-device text recognition. "_s;
    openUpdates(Feed::none);
    EXPECT_EQ(privacy(), offline + u"This build of Vorra makes no requests over the network."_s);
    openUpdates(Feed::closedPort);
    EXPECT_EQ(privacy(), offline + u"Checking for updates is the only request Vorra makes over the network."_s);
}

// Pressed from a page whose button has the focus, the tab with nothing to take the keys keeps the
// focus on itself, where a screen reader and the keys can go on from.
TEST_F(UpdatesTabTest, ATabWithNothingToFocusLeavesTheFocusOnItsTab)
{
    SettingsWindow* window = openUpdates(Feed::none);
    window->setCurrentIndex(libraryPage);
    settle();
    find<QWidget>(u"showLibrary"_s)->setFocus(Qt::TabFocusReason);
    SettingsTab* updates = child<SettingsTabBar>(window, u"settingsTabs"_s)->tab(updatesPage);
    QAccessible::queryAccessibleInterface(updates)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(window->currentIndex(), updatesPage);
    EXPECT_EQ(window->focusWidget(), updates);
}

// The switch writes the user's flip into the updater, which stores it, and follows the updater's
// value; "Check Now" starts a user-initiated check, and the status line follows it to its end.
TEST_F(UpdatesTabTest, TheControlsActOnTheUpdater)
{
    openUpdates(Feed::closedPort);
    auto* automatic = find<SwitchButton>(u"autoUpdateToggle"_s);
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_FALSE(m_updater->automaticallyDownloads());
    EXPECT_EQ(QSettings(tempPath(u"updates.ini"_s), QSettings::IniFormat).value(u"QuorixAutoUpdate"_s).toString(),
        u"false"_s);
    m_updater->setAutomaticallyDownloads(true);
    settle();
    EXPECT_TRUE(automatic->isChecked());

    QTest::mouseClick(find<VorraButton>(u"checkNowButton"_s), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return m_updater->phase().kind == Updater::Phase::Kind::failed; }, kPatientMs));
    EXPECT_EQ(m_windowsShown, 1);
    EXPECT_FALSE(m_updater->phase().message.isEmpty());
    EXPECT_EQ(status(), m_updater->phase().message);
}

// The tab is drawn as the other five are: its heading where theirs stands, its rows on a rounded
// panel over the paper, in light and in dark.
TEST_F(UpdatesTabTest, DrawnLikeTheOtherTabs)
{
    for (const Appearance appearance : { Appearance::light, Appearance::dark }) {
        SCOPED_TRACE(appearance == Appearance::light ? "light" : "dark");
        SettingsWindow* window = openUpdates(Feed::closedPort, appearance);
        const auto headingAt = [window](int page) {
            window->setCurrentIndex(page);
            settle();
            auto* heading = window->page(page)->findChild<QWidget*>(u"sectionHeader"_s);
            EXPECT_NE(heading, nullptr);
            const QPoint at = heading ? heading->mapTo(window, QPoint(0, 0)) : QPoint();
            return std::pair(at.x(), at.y());
        };
        EXPECT_EQ(headingAt(updatesPage), headingAt(libraryPage));
        EXPECT_EQ(headingAt(updatesPage), headingAt(businessPage));

        QWidget* panel = find<FormSection>(u"updatesSection"_s)->panel();
        const QColor paper = Theme::color(Theme::paper, appearance);
        EXPECT_COLOR(pixelAt(panel, QPoint(panel->width() / 2, 3)), Theme::color(Theme::panel, appearance));
        EXPECT_COLOR(pixelAt(panel, QPoint(0, 0)), paper) << "a rounded corner";
        EXPECT_COLOR(pixelAt(panel, QPoint(panel->width() / 2, panel->height() + 3)), paper);
    }
}
