/*
 * Checks the two parts of updating that only compute: decoding the JSON feed into an UpdateFeed,
 * and the version rules that decide whether a release is newer and whether the running system
 * meets its minimum. The larger tests are tables in which a row pairs an input with the expected
 * verdict, and a loop passes the rows through one function, printing the input so that a failure
 * names its row. The tests share no state, so they can run in any order.
 */
#include "Updater/UpdateFeed.h"
#include "Updater/UpdateLogic.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(UpdateFeed, DecodesEveryField)
{
    // The unknown keys "extra" and "more" must be skipped at both levels, so that a feed can gain
    // fields without breaking this decoder.
    const std::optional<UpdateFeed> feed = UpdateFeed::decode(R"({"version": "1.4", "url": "https://vorra.example/1.4",
        "notes": "Faster.", "minimumSystemVersion": "6.1", "extra": [1],
        "download": {"url": "https://vorra.example/1.4.zip", "length": 1048576, "edSignature": "c2ln", "more": 1}})"_ba);
    ASSERT_TRUE(feed);
    EXPECT_EQ(*feed,
        (UpdateFeed { u"1.4"_s, u"https://vorra.example/1.4"_s, u"Faster."_s, u"6.1"_s,
            UpdateFeed::Download { u"https://vorra.example/1.4.zip"_s, 1048576, u"c2ln"_s } }));
}

TEST(UpdateFeed, OptionalFieldsAndFailures)
{
    struct Case {
        const char* body;
        bool decodes;
    };
    // Optional fields may be absent or null, but a wrong type fails the whole decode even there.
    // "version" and "url" must be strings, and a "download" object needs all three of its fields.
    // Contents are not judged: an empty version, "not a url" and a length of -5 all decode. The
    // length has to be a whole number that fits a signed 64-bit integer, so 9223372036854775807
    // passes while 12.5 and 1e30 do not.
    const Case cases[] = {
        { R"({"version": "1", "url": "u"})", true },
        { R"({"version": "1", "url": "u", "notes": null, "download": null, "minimumSystemVersion": null})", true },
        { R"({"version": "", "url": "not a url", "download": {"url": "", "length": 0, "edSignature": "!"}})", true },
        { R"({"version": "1", "url": "u", "download": {"url": "d", "length": -5, "edSignature": "s"}})", true },
        { R"({"version": "1", "url": "u", "download": {"url": "d", "length": 9223372036854775807, "edSignature": "s"}})",
            true },
        { R"({"version": null, "url": "u"})", false },
        { R"({"url": "u"})", false },
        { R"({"version": 1, "url": "u"})", false },
        { R"({"version": "1", "url": "u", "notes": 3})", false },
        { R"({"version": "1", "url": "u", "minimumSystemVersion": true})", false },
        { R"({"version": "1", "url": "u", "download": "d"})", false },
        { R"({"version": "1", "url": "u", "download": {"url": "d", "length": 1}})", false },
        { R"({"version": "1", "url": "u", "download": {"url": "d", "length": 12.5, "edSignature": "s"}})", false },
        { R"({"version": "1", "url": "u", "download": {"url": "d", "length": "12", "edSignature": "s"}})", false },
        { R"({"version": "1", "url": "u", "download": {"url": "d", "length": 1e30, "edSignature": "s"}})", false },
        { R"({"version": "1", "url": "u", "download": {"url": null, "length": 1, "edSignature": "s"}})", false },
        { R"(["version", "url"])", false },
        { "not json", false },
        { "", false },
    };
    for (const Case& test : cases)
        EXPECT_EQ(UpdateFeed::decode(QByteArray(test.body)).has_value(), test.decodes) << test.body;
}

TEST(UpdateLogic, VersionOrder)
{
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    };
    // Digit runs compare as numbers, so 1.10 is newer than 1.9 because 10 > 9. The 30-digit pair
    // overflows 64-bit integers and must still be ordered by its last digit. When one version
    // begins with the other, the longer one is newer: 1.2.0 beats 1.2, and 1.0b2 beats 1.0. Equal
    // versions are not newer, and an empty version is older than 1.0.
    const Case cases[] = {
        { "1.10", "1.9", true },
        { "1.9", "1.10", false },
        { "1.2", "1.2", false },
        { "1.2.0", "1.2", true },
        { "1.2", "1.2.0", false },
        { "1.2.1", "1.2", true },
        { "2.0", "1.12", true },
        { "1.0b2", "1.0", true },
        { "1.0b10", "1.0b9", true },
        { "10", "9", true },
        { "123456789012345678901234567890", "123456789012345678901234567889", true },
        { "", "1.0", false },
        { "1.0", "", true },
    };
    for (const Case& test : cases)
        EXPECT_EQ(UpdateLogic::isNewer(QString::fromUtf8(test.candidate), QString::fromUtf8(test.current)), test.newer)
            << test.candidate << " against " << test.current;
}

TEST(UpdateLogic, SystemRequirement)
{
    struct Case {
        std::optional<QString> minimum;
        UpdateLogic::SystemVersion system;
        bool supported;
    };
    const UpdateLogic::SystemVersion at1431 { 14, 3, 1 };
    const UpdateLogic::SystemVersion at1420 { 14, 2, 0 };
    const Case cases[] = {
        { std::nullopt, { 0, 0, 0 }, true },
        { u""_s, { 0, 0, 0 }, true },
        { u"14"_s, at1431, true },
        { u"14.3.1"_s, at1431, true },
        { u"14.3.2"_s, at1431, false },
        { u"14.4"_s, at1431, false },
        { u"13.99"_s, at1431, true },
        { u"15"_s, at1431, false },
        { u"14.x.2"_s, at1420, true },
        { u"14.x.3"_s, at1420, false },
        { u"abc"_s, { 0, 0, 0 }, true },
        { u"..."_s, { 0, 0, 0 }, true },
        { u"14..4"_s, { 14, 4, 0 }, true },
        { u"14..4"_s, { 14, 3, 9 }, false },
        { u"14.4.0.9"_s, { 14, 4, 0 }, true },
        { u"+14.-1"_s, { 14, 0, 0 }, true },
        { u"99999999999999999999.1"_s, { 1, 0, 0 }, true }, // out of range: dropped, so 1 is the major
        { u"99999999999999999999.1"_s, { 0, 9, 0 }, false },
    };
    for (const Case& test : cases)
        EXPECT_EQ(UpdateLogic::systemSupports(test.minimum, test.system), test.supported)
            << test.minimum.value_or(u"(none)"_s).toStdString() << " on " << test.system.major << '.'
            << test.system.minor << '.' << test.system.patch;
}

TEST(UpdateLogic, RunningSystemIsTheKernelRelease)
{
    // The exact release depends on the machine running the tests, so only a lower bound on the
    // major number can be checked.
    const UpdateLogic::SystemVersion running = UpdateLogic::runningSystemVersion();
    EXPECT_GE(running.major, 3);
}
