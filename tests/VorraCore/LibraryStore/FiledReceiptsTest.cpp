#include "StoreTestSupport.h"

#include "LibraryStore/FiledReceipts.h"

using namespace Qt::Literals::StringLiterals;
using namespace StoreTest;

namespace {

class FiledReceiptsTest : public StoreFixture {
protected:
    // A file outside the library folder, as it comes to be filed.
    QString incoming(const QString& name, const QByteArray& bytes)
    {
        writeBytes(scratch(u"in/"_s + name), bytes);
        return scratch(u"in/"_s + name);
    }
    void file(const QString& storedPath, const QByteArray& bytes)
    {
        writeBytes(libraryFolder() + u'/' + storedPath, bytes);
    }
};

} // namespace

// A file is known by its bytes among the files of its size, in any month, and under any name.
TEST_F(FiledReceiptsTest, AFileIsFoundByItsBytesAlone)
{
    file(u"Receipts/2025-03/2025-03-12-lotus.pdf"_s, "%PDF lotus 1180");
    file(u"Receipts/2025-04/2025-04-02-cabs.pdf"_s, "%PDF cabs 00118"); // the same size, other bytes
    file(u"Receipts/2025-05/2025-05-01-lotus.pdf"_s, "%PDF lotus 1180");
    file(u"Receipts/loose.pdf"_s, "%PDF lotus 1180"); // in no month's folder
    FiledReceipts filed(libraryFolder());

    QStringList lotus = filed.sameAs(incoming(u"Scan.PDF"_s, "%PDF lotus 1180"));
    lotus.sort();
    EXPECT_EQ(lotus,
        (QStringList { u"Receipts/2025-03/2025-03-12-lotus.pdf"_s, u"Receipts/2025-05/2025-05-01-lotus.pdf"_s }));
    EXPECT_EQ(filed.sameAs(incoming(u"cabs.pdf"_s, "%PDF cabs 00118")),
        QStringList { u"Receipts/2025-04/2025-04-02-cabs.pdf"_s });
    EXPECT_TRUE(filed.sameAs(incoming(u"new.pdf"_s, "%PDF taxi 00450")).isEmpty()); // the same size
    EXPECT_TRUE(filed.sameAs(incoming(u"other.jpg"_s, "a picture")).isEmpty());
    EXPECT_TRUE(filed.sameAs(scratch(u"in/missing.pdf"_s)).isEmpty());
    EXPECT_TRUE(filed.sameAs(scratch(u"in"_s)).isEmpty()) << "a folder is no file";
    EXPECT_EQ(filed.known(), 3);
}

// Files filed after the first question are known as they are filed; one gone since is no longer
// found; and a question can leave out the files it has already been asked about.
TEST_F(FiledReceiptsTest, WhatIsFiledLaterIsKnownAndWhatGoesIsNot)
{
    FiledReceipts filed(libraryFolder());
    const QString taxi = incoming(u"taxi.png"_s, "taxi receipt");
    EXPECT_TRUE(filed.sameAs(taxi).isEmpty());
    const qsizetype before = filed.known();
    EXPECT_EQ(before, 0);

    file(u"Receipts/2025-06/2025-06-15-taxi.png"_s, "taxi receipt");
    filed.add(u"Receipts/2025-06/2025-06-15-taxi.png"_s);
    filed.add(u"Receipts/2025-06/2025-06-15-taxi.png"_s); // known once
    EXPECT_EQ(filed.known(), 1);
    EXPECT_EQ(filed.sameAs(taxi, before), QStringList { u"Receipts/2025-06/2025-06-15-taxi.png"_s });
    EXPECT_TRUE(filed.sameAs(taxi, filed.known()).isEmpty());

    QFile::remove(libraryFolder() + u"/Receipts/2025-06/2025-06-15-taxi.png"_s);
    EXPECT_TRUE(filed.sameAs(taxi).isEmpty());
}
