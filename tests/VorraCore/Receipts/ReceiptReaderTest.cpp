#include "Receipts/ReceiptReader.h"
#include "PDFCanvas/CanvasColor.h"
#include "PDFCanvas/PDFCanvas.h"
#include "ReceiptPictures.h"
#include "ReceiptTestFiles.h"
#include "Support/FileError.h"

#include <QDir>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using ReceiptReader::ReadError;

// A PDF with one page per text, each text drawn at the top-left in the given colour.
QByteArray pdfOfPages(const QStringList& texts, const QColor& color = CanvasColor::gray(0, 1))
{
    PDFCanvas canvas(QSizeF(300, 400), u"Pages"_s, u"Test"_s);
    const PDFCanvas::Style style { PDFCanvas::systemFont(12, false), color };
    for (const QString& text : texts) {
        canvas.beginPage();
        canvas.text(text, style, 20, 20, 260);
    }
    return canvas.finish();
}

void expectUnreadable(const QString& path)
{
    try {
        ReceiptReader::lines(path);
        ADD_FAILURE() << "read " << path.toStdString();
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadError::Kind::unreadable) << path.toStdString();
        EXPECT_EQ(error.errorDescription(), u"Vorra couldn’t open that file as an image or PDF."_s);
    }
}

} // namespace

TEST(ReceiptReader, ReadErrorsCarryTheirTexts)
{
    const ReadError unreadable(ReadError::Kind::unreadable);
    const ReadError empty(ReadError::Kind::empty);
    EXPECT_EQ(empty.errorDescription(), u"No text was found on that receipt."_s);
    EXPECT_STREQ(unreadable.what(), "Vorra couldn’t open that file as an image or PDF.");
    EXPECT_EQ(unreadable, ReadError(ReadError::Kind::unreadable));
    EXPECT_NE(unreadable, empty);
    EXPECT_EQ(qHash(unreadable), qHash(0));
    EXPECT_EQ(qHash(empty), qHash(1));
}

TEST(ReceiptReader, ReadsTextFilesLineByLineUntrimmed)
{
    ReceiptFolder folder;
    const QByteArray text
        = "  Lotus Paper Mart  \r\n\r\n   \r\nTotal\t590.00\r\n\tDate 12/03/2025\n\x0b\xe2\x80\xa8Last";
    const QStringList expected = { u"  Lotus Paper Mart  "_s, u"Total\t590.00"_s, u"\tDate 12/03/2025"_s, u"Last"_s };
    EXPECT_EQ(ReceiptReader::lines(folder.write(u"receipt.txt"_s, text)), expected);
    EXPECT_EQ(ReceiptReader::lines(folder.write(u"RECEIPT.TEXT"_s, text)), expected);
    EXPECT_TRUE(ReceiptReader::lines(folder.write(u"empty.txt"_s, {})).isEmpty());
    // Bytes that are not UTF-8, and a missing file, give the file error.
    EXPECT_THROW(ReceiptReader::lines(folder.write(u"latin.txt"_s, "Caf\xe9 500")), FileError);
    EXPECT_THROW(ReceiptReader::lines(folder.path(u"missing.txt"_s)), FileError);
}

TEST(ReceiptReader, ReadsTheTextLayerOfTheFirstThreePages)
{
    ReceiptFolder folder;
    QStringList pages;
    for (int page = 1; page <= 10; ++page)
        pages.append(u"Page %1 of the receipt\nTotal %1.00"_s.arg(page));
    const QStringList lines = ReceiptReader::lines(folder.write(u"long.PDF"_s, pdfOfPages(pages)));
    EXPECT_EQ(lines,
        (QStringList { u"Page 1 of the receipt"_s, u"Total 1.00"_s, u"Page 2 of the receipt"_s, u"Total 2.00"_s,
            u"Page 3 of the receipt"_s, u"Total 3.00"_s }));
}

TEST(ReceiptReader, TakesATextLayerOnlyPastTwentyCharacters)
{
    // The text is drawn white: its layer is there, its picture is blank. A layer of 20 characters
    // sends the page to recognition, which finds nothing on it; 21 characters are read as text.
    ReceiptFolder folder;
    const QColor white = CanvasColor::gray(1, 1);
    EXPECT_TRUE(
        ReceiptReader::lines(folder.write(u"20.pdf"_s, pdfOfPages({ u"ABCDEFGHIJ KLMNOPQRS"_s }, white))).isEmpty());
    EXPECT_EQ(ReceiptReader::lines(folder.write(u"21.pdf"_s, pdfOfPages({ u"ABCDEFGHIJ KLMNOPQRST"_s }, white))),
        QStringList { u"ABCDEFGHIJ KLMNOPQRST"_s });
}

TEST(ReceiptReader, RefusesFilesThatAreNotPicturesOrPDFs)
{
    ReceiptFolder folder;
    const QByteArray pdf = pdfOfPages({ u"Lotus Paper Mart, Total 590.00"_s });
    expectUnreadable(folder.write(u"empty.pdf"_s, {}));
    expectUnreadable(folder.write(u"empty.png"_s, {}));
    expectUnreadable(folder.write(u"empty"_s, {}));
    expectUnreadable(folder.write(u"note.pdf"_s, "Lotus Paper Mart, Total 590.00"));
    expectUnreadable(folder.write(u"note.jpg"_s, "Lotus Paper Mart, Total 590.00"));
    expectUnreadable(folder.write(u"damaged.pdf"_s, "%PDF-1.7\n" + QByteArray(4000, '\x9c')));
    // A PDF saved with a picture's extension goes to the picture reader, which cannot open it.
    expectUnreadable(folder.write(u"receipt.jpeg"_s, pdf));
    expectUnreadable(folder.path(u"missing.pdf"_s));
    ASSERT_TRUE(QDir(folder.path({})).mkdir(u"folder.pdf"_s));
    expectUnreadable(folder.path(u"folder.pdf"_s));
    // A picture declaring more pixels than are decoded is refused before anything is decoded, and
    // says so.
    for (const quint32 side : { 30'000u, 100'000u }) {
        try {
            ReceiptReader::lines(folder.write(u"huge.png"_s, ReceiptPictures::declaredPNG(side, side)));
            ADD_FAILURE() << "read a picture " << side << " pixels wide";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.kind(), ReadError::Kind::tooLarge);
            EXPECT_EQ(error.errorDescription(), u"That picture is too large for Vorra to read."_s);
        }
    }
}

TEST(ReceiptReader, ReadsOnlyTheFirstPagesOfAThousandPageScan)
{
    // Pages without a text layer are recognised, so reading every page would take minutes.
    ReceiptFolder folder;
    PDFCanvas canvas(QSizeF(300, 400), u"Scan"_s, u"Scanner"_s);
    for (int page = 0; page < 3000; ++page)
        canvas.beginPage();
    EXPECT_TRUE(ReceiptReader::lines(folder.write(u"scan.pdf"_s, canvas.finish())).isEmpty());
}
