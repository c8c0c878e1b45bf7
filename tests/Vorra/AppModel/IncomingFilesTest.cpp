#include "AppModel/IncomingFiles.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using R = IncomingFiles::Routing;

TEST(IncomingFiles, ADropWithStatementsImportsOnlyThem)
{
    EXPECT_EQ(IncomingFiles::forDrop({ u"/a/March.csv"_s, u"/a/april.QIF"_s, u"/a/receipt.pdf"_s }),
        (R { { u"/a/March.csv"_s, u"/a/april.QIF"_s }, std::nullopt }));
    EXPECT_EQ(IncomingFiles::forDrop({ u"/a/A.jpg"_s, u"/a/b.pdf"_s }),
        (R { {}, QStringList { u"/a/A.jpg"_s, u"/a/b.pdf"_s } }));
    // Nothing loaded still goes to the receipt intake, which does nothing with it.
    EXPECT_EQ(IncomingFiles::forDrop({}), (R { {}, QStringList() }));
}

TEST(IncomingFiles, OpenedFilesImportTheStatementsAndFileTheRest)
{
    EXPECT_EQ(IncomingFiles::forOpen({ u"/a/one.csv"_s, u"/a/photo.jpg"_s, u"/a/two.qif"_s }),
        (R { { u"/a/one.csv"_s, u"/a/two.qif"_s }, QStringList { u"/a/photo.jpg"_s } }));
    EXPECT_EQ(IncomingFiles::forOpen({ u"/a/one.csv"_s }), (R { { u"/a/one.csv"_s }, std::nullopt }));
    EXPECT_EQ(IncomingFiles::forOpen({ u"/a/p.jpg"_s, u"/a/data.tsv"_s, u"/a/q.json"_s }),
        (R { {}, QStringList { u"/a/p.jpg"_s, u"/a/data.tsv"_s, u"/a/q.json"_s } }));
}
