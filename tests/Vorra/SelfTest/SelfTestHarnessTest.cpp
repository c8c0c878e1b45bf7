#include "SelfTest/ScratchFolder.h"
#include "SelfTest/SelfTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(SelfTestReport, LinesDetailsAndSummary)
{
    EXPECT_EQ(SelfTest::checkLine(u"6 files → 5 expenses"_s, true, u"7"_s), u"PASS 6 files → 5 expenses"_s);
    EXPECT_EQ(SelfTest::checkLine(u"statement imported"_s, false, u"2"_s), u"FAIL statement imported — 2"_s);
    // A failure without a detail ends with its name: no dash, no trailing space.
    EXPECT_EQ(SelfTest::checkLine(u"draft exists"_s, false, QString()), u"FAIL draft exists"_s);

    const QStringList lines = { u"PASS a"_s, u"FAIL b — 3"_s, u"PASS c"_s };
    EXPECT_EQ(SelfTest::summaryLine(lines, 1), u"2 passed, 1 failed"_s);
    EXPECT_EQ(SelfTest::summaryLine({}, 0), u"0 passed, 0 failed"_s);
    // The report never ends with a line feed.
    EXPECT_EQ(SelfTest::reportText(lines + QStringList { u"2 passed, 1 failed"_s }),
        u"PASS a\nFAIL b — 3\nPASS c\n2 passed, 1 failed"_s);
}

TEST(SelfTestScratchFolder, OnlyMissingEmptyOrMarkedFoldersAreEmptied)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());

    // Missing, several levels deep: made with its three folders and the marker.
    const QString fresh = dir.filePath(u"a/b/scratch"_s);
    ASSERT_TRUE(ScratchFolder::prepare(fresh));
    for (const QString& name : { u"Fixtures"_s, u"Out"_s, u"Exports"_s, ScratchFolder::kMarker.toString() })
        EXPECT_TRUE(QFileInfo::exists(QDir(fresh).filePath(name))) << name.toStdString();

    // A folder of an earlier run (it carries the marker) is emptied: its old report goes.
    touch(QDir(fresh).filePath(u"report.txt"_s));
    ASSERT_TRUE(ScratchFolder::prepare(fresh));
    EXPECT_FALSE(QFileInfo::exists(QDir(fresh).filePath(u"report.txt"_s)));
    EXPECT_TRUE(QFileInfo::exists(QDir(fresh).filePath(ScratchFolder::kMarker.toString())));

    // An empty folder is taken.
    const QString empty = dir.filePath(u"empty"_s);
    ASSERT_TRUE(QDir().mkpath(empty));
    EXPECT_TRUE(ScratchFolder::prepare(empty));

    // Someone's folder, a file in place of the folder, and a link to a marked folder are refused
    // and left exactly as they were.
    const QString someone = dir.filePath(u"project"_s);
    ASSERT_TRUE(QDir().mkpath(someone));
    touch(QDir(someone).filePath(u"notes.txt"_s));
    EXPECT_FALSE(ScratchFolder::prepare(someone));
    EXPECT_TRUE(QFileInfo::exists(QDir(someone).filePath(u"notes.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(QDir(someone).filePath(ScratchFolder::kMarker.toString())));
    EXPECT_EQ(ScratchFolder::whyKept(someone), u"holds files but no .vorra-selftest"_s);

    const QString file = dir.filePath(u"plain-file"_s);
    touch(file);
    EXPECT_FALSE(ScratchFolder::prepare(file));
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(ScratchFolder::whyKept(file), u"is a file, not a folder"_s);

    const QString link = dir.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(fresh, link));
    EXPECT_FALSE(ScratchFolder::prepare(link));
    EXPECT_TRUE(QFileInfo::exists(QDir(fresh).filePath(u"Fixtures"_s)));
    EXPECT_EQ(ScratchFolder::whyKept(link), u"is a link"_s);
    const QString dangling = dir.filePath(u"dangling"_s);
    ASSERT_TRUE(QFile::link(dir.filePath(u"nowhere"_s), dangling));
    EXPECT_FALSE(ScratchFolder::prepare(dangling));
    EXPECT_EQ(ScratchFolder::whyKept(dangling), u"is a link"_s);
}
