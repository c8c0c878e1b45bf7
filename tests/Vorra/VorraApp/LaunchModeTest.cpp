/*
 * Checks two pure steps of starting up: choosing the launch mode from an environment passed in,
 * and turning command-line arguments into file paths against a given folder, so neither test
 * touches the process's own environment or working directory.
 */
#include "VorraApp/LaunchMode.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(LaunchMode, TheEnvironmentDecidesScreenshotsFirstThenTheSelfTest)
{
    const struct {
        // nullopt leaves the variable unset, which must differ from set but empty: an empty value
        // still selects its mode.
        std::optional<QString> snapshot;
        std::optional<QString> selfTest;
        LaunchMode mode;
    } cases[] = {
        { std::nullopt, std::nullopt, LaunchMode::normal },
        { u"/tmp/shots"_s, std::nullopt, LaunchMode::snapshot },
        { u""_s, std::nullopt, LaunchMode::snapshot }, // present though empty
        { u"/tmp/shots"_s, u"/tmp/run"_s, LaunchMode::snapshot },
        { std::nullopt, u"/tmp/run"_s, LaunchMode::selfTest },
        { std::nullopt, u""_s, LaunchMode::selfTest },
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        // An unrelated variable keeps the environment from being empty, even in the normal case.
        environment.insert(u"HOME"_s, u"/home/someone"_s);
        if (c.snapshot)
            environment.insert(u"VORRA_SNAPSHOT_DIR"_s, *c.snapshot);
        if (c.selfTest)
            environment.insert(u"VORRA_SELFTEST_DIR"_s, *c.selfTest);
        EXPECT_EQ(launchMode(environment), c.mode)
            << c.snapshot.value_or(u"-"_s).toStdString() << " " << c.selfTest.value_or(u"-"_s).toStdString();
    }
}

TEST(LaunchMode, OpenedFilesAreAbsolutePathsOfLocalFiles)
{
    // Order is kept: "../x/photo.jpg" climbs out of Downloads to /home/me/x/photo.jpg, and "%20"
    // in the file URL becomes a space. The option, the web address and the empty argument yield no
    // entry.
    EXPECT_EQ(openedFiles({ u"receipt.pdf"_s, u"/data/March.CSV"_s, u"../x/photo.jpg"_s, u"file:///tmp/a%20b.qif"_s,
                              u"--reverse"_s, u"https://example.com/a.pdf"_s, u""_s },
                  u"/home/me/Downloads"_s),
        (QStringList {
            u"/home/me/Downloads/receipt.pdf"_s, u"/data/March.CSV"_s, u"/home/me/x/photo.jpg"_s, u"/tmp/a b.qif"_s }));
}
