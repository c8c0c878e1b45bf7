/*
 * Puts desktop entry texts through DesktopEntry::withProgram, which swaps the program in the Exec
 * line, and compares the whole text so that a change to a neighbouring line shows too.
 */
#include "Updater/DesktopEntry.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(DesktopEntry, TheProgramIsReplacedAndTheArgumentsKept)
{
    // The texts as the entry's file holds them.
    struct Case {
        const char* what;
        QString exec;
        QString program;
        QString expected;
    };
    // In the last case a quote, dollar or backtick gains two backslashes, a percent sign doubles,
    // and the one backslash in e\f becomes four.
    const Case cases[] = {
        { "a quoted program", u"\"/home/publisher/Vorra/Vorra\" %F"_s, u"/opt/Vorra/Vorra"_s,
            u"\"/opt/Vorra/Vorra\" %F"_s },
        { "a bare program", u"/usr/bin/vorra %U"_s, u"/opt/Vorra/Vorra"_s, u"\"/opt/Vorra/Vorra\" %U"_s },
        { "no arguments", u"vorra"_s, u"/opt/Vorra/Vorra"_s, u"\"/opt/Vorra/Vorra\""_s },
        { "a quote escaped in the old program", u"\"/a \\\\\"b\\\\\" c/Vorra\" --x %F"_s, u"/opt/Vorra/Vorra"_s,
            u"\"/opt/Vorra/Vorra\" --x %F"_s },
        { "a program with what must be escaped", u"\"/old/Vorra\" %F"_s, u"/home/a \"b\" $c `d` 100% e\\f/Vorra"_s,
            u"\"/home/a \\\\\"b\\\\\" \\\\$c \\\\`d\\\\` 100%% e\\\\\\\\f/Vorra\" %F"_s },
    };
    for (const Case& test : cases) {
        const QString entry = u"[Desktop Entry]\nName=Vorra\nExec="_s + test.exec + u"\nIcon=app.vorra.Vorra\n"_s;
        EXPECT_EQ(DesktopEntry::withProgram(entry, test.program),
            u"[Desktop Entry]\nName=Vorra\nExec="_s + test.expected + u"\nIcon=app.vorra.Vorra\n"_s)
            << test.what;
    }
    // Neither line has Exec as its whole key, so the text must come back unchanged.
    EXPECT_EQ(DesktopEntry::withProgram(u"Name=Exec=x\nTryExec=y"_s, u"/p"_s), u"Name=Exec=x\nTryExec=y"_s);
}
