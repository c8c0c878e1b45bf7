/*
 * Checks the wording of update states and the settings model that presents them. The UpdateTexts
 * tests are tables over a fixed moment in time; the others attach an UpdateSettingsModel to an
 * Updater built by the harness. They check that state travels both ways: a choice made on the
 * model reaches the updater and the settings file, and a change in the updater shows in the
 * model's getters and its changed signal. The model is given a plain pointer, so each test creates
 * the updater first and it is destroyed last.
 */
#include "Views/UpdateSettingsModel.h"
#include "Views/UpdateTexts.h"
#include "support/Patience.h"
#include "support/UpdaterHarness.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Phase = Updater::Phase;

namespace {

class UpdateSettingsModelTest : public UpdaterHarness { };

const UpdateFeed feed { u"1.4"_s, u"https://vorra.example"_s };

} // namespace

TEST(UpdateTexts, StatusLineByPhase)
{
    // The current time is passed in as a value, which keeps the expected texts independent of the
    // clock.
    const QDateTime now(QDate(2025, 6, 15), QTime(10, 0));
    struct Case {
        Phase phase;
        std::optional<QDateTime> lastChecked;
        QString status;
    };
    // Percentages are cut off, not rounded: 0.425 shows 42% and 0.999 shows 99%, so 100% appears
    // only once the fraction reaches 1.0. The time of the last check is shown only while idle; the
    // other rows pass one and their texts leave it out.
    const Case cases[] = {
        { Phase::idle(), std::nullopt, QString() },
        { Phase::idle(), now.addSecs(-300), u"Last checked 5 minutes ago."_s },
        { Phase::checking(), std::nullopt, u"Checking…"_s },
        { Phase::upToDate(), now, u"You’re up to date."_s },
        { Phase::available(feed), now, u"Version 1.4 is available."_s },
        { Phase::downloading(feed, 0), now, u"Downloading 1.4… 0%"_s },
        { Phase::downloading(feed, 0.425), now, u"Downloading 1.4… 42%"_s },
        { Phase::downloading(feed, 0.999), now, u"Downloading 1.4… 99%"_s },
        { Phase::downloading(feed, 1.0), now, u"Downloading 1.4… 100%"_s },
        { Phase::ready(feed), now, u"Version 1.4 installs when you quit."_s },
        { Phase::failed(u"The download was incomplete."_s), now, u"The download was incomplete."_s },
    };
    for (const Case& test : cases)
        EXPECT_EQ(UpdateTexts::status(test.phase, test.lastChecked, now), test.status);
}

TEST(UpdateTexts, RelativeTimes)
{
    const QDateTime now(QDate(2025, 6, 15), QTime(10, 0));
    // Units are rounded down: 3599 seconds are 59 whole minutes, and 1000 days, about 2.7 years,
    // read as 2 years. From a day upwards a single unit has its own wording, such as "yesterday"
    // or "last week", where shorter times say "1 minute ago".
    const std::pair<qint64, const char*> cases[] = {
        { 0, "now" },
        { 1, "1 second ago" },
        { 59, "59 seconds ago" },
        { 60, "1 minute ago" },
        { 3599, "59 minutes ago" },
        { 7200, "2 hours ago" },
        { 86400, "yesterday" },
        { 3 * 86400, "3 days ago" },
        { 8 * 86400, "last week" },
        { 21 * 86400, "3 weeks ago" },
        { 45 * 86400, "last month" },
        { 400 * 86400, "last year" },
        { 1000 * 86400, "2 years ago" },
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(UpdateTexts::relativeTime(now.addSecs(-seconds), now), QString::fromUtf8(text)) << seconds;
}

TEST_F(UpdateSettingsModelTest, ShowsTheUpdaterAndStoresTheChoice)
{
    const auto updater = makeUpdater();
    UpdateSettingsModel settings(updater.get());
    EXPECT_TRUE(settings.checksForUpdates());
    EXPECT_EQ(settings.version(), u"1.0"_s);
    EXPECT_EQ(settings.caption(), u"New versions download in the background and install when you quit Vorra."_s);
    EXPECT_EQ(settings.status(), QString()) << "no check has succeeded yet";

    QSignalSpy changed(&settings, &UpdateSettingsModel::changed);
    EXPECT_TRUE(settings.automaticallyDownloads());
    settings.setAutomaticallyDownloads(false);
    EXPECT_FALSE(updater->automaticallyDownloads());
    // A separate QSettings object on the same file must see the choice, which shows that it was
    // stored and is not just held by the updater.
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value(u"QuorixAutoUpdate"_s).toString(), u"false"_s);
    updater->setAutomaticallyDownloads(true);
    EXPECT_TRUE(settings.automaticallyDownloads());
    // Exactly two signals: one for the change made through the model and one for the change made
    // on the updater directly.
    EXPECT_EQ(changed.size(), 2);
}

// "Check Now" returns at once; the user-initiated check that follows opens the update window, and
// the status line follows it.
TEST_F(UpdateSettingsModelTest, CheckNowRunsAUserCheck)
{
    serveFeed({ u"1.0"_s, u"https://vorra.example"_s });
    const auto updater = makeUpdater();
    UpdateSettingsModel settings(updater.get());
    QSignalSpy changed(&settings, &UpdateSettingsModel::changed);
    settings.checkNow();
    // The phase is still idle because the check starts later, from the event loop, which first
    // runs inside qWaitFor below.
    EXPECT_EQ(updater->phase().kind, Phase::Kind::idle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater->phase().kind == Phase::Kind::upToDate; }, kPatientMs));
    EXPECT_EQ(m_windowsShown, 1);
    EXPECT_EQ(settings.status(), u"You’re up to date."_s);
    EXPECT_GE(changed.size(), 2) << "checking, then up to date";
}

TEST_F(UpdateSettingsModelTest, ABuildWithoutAFeedOffersNoChecks)
{
    // Removing the feed URL is enough to switch checks off. The version must still be shown, and
    // the status explains why there is nothing to check.
    BundleInfo noFeed = bundle();
    noFeed.feedURL.reset();
    const auto updater = makeUpdater(noFeed);
    const UpdateSettingsModel settings(updater.get());
    EXPECT_FALSE(settings.checksForUpdates());
    EXPECT_EQ(settings.version(), u"1.0"_s);
    EXPECT_EQ(settings.status(), u"This build of Vorra doesn’t check for updates."_s);
}
