/*
 * Checks generated receipts as pictures, PDF pages and emails, then feeds them to the receipt
 * scanner to see that it recovers details such as date, total and tax. The drawing tests compare
 * sizes and look for dark pixels in chosen bands; the PDF and email tests compare text and bytes.
 * The ReadBack fixture writes each receipt to a scratch folder first, because the scanner works
 * from a path. Layout positions are in points, three pixels to a point, so a change of line height
 * or margins in the generator shifts many of the numbers here.
 */
#include "Fixtures/TestReceipts.h"
#include "Fixtures/SampleBooks.h"
#include "Receipts/ReceiptScanner.h"
#include "VorraCore/InvoicePDF/PDFTestSupport.h"
#include "support/TestValues.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Fixtures::ReceiptSpec;

namespace {

// Whether any pixel of the rows from `top` to `bottom` (points) and the columns from `left` to
// `right` (points) is darker than paper, on a picture of three pixels a point.
bool inked(const QImage& picture, double top, double bottom, double left, double right)
{
    for (int y = int(top * 3); y < int(bottom * 3) && y < picture.height(); ++y) {
        for (int x = int(left * 3); x < int(right * 3) && x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

TEST(TestReceipts, PictureAndPageSizes)
{
    // The expected sizes grow with the number of lines: a picture is 60 points high plus 17 a
    // line, a page 80 plus 20 a line. For the 19 lines of the café receipt that makes 383 points,
    // or 1,149 pixels, and 460 points.
    const struct {
        // A reference is enough even for the temporary ReceiptSpec {}, because brace
        // initialisation of the aggregate extends its life to that of the array.
        const ReceiptSpec& spec;
        QSize pixels;
        QSizeF page;
    } cases[] = {
        { Fixtures::cafeReceipt(), QSize(900, 1149), QSizeF(420, 460) },
        { Fixtures::hardwareReceipt(), QSize(900, 792), QSizeF(420, 320) },
        { Fixtures::usdReceipt(), QSize(900, 588), QSizeF(420, 240) },
        { ReceiptSpec {}, QSize(900, 180), QSizeF(420, 80) },
    };
    for (const auto& c : cases) {
        const std::optional<QImage> picture = Fixtures::receiptImage(c.spec);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->size(), c.pixels);
        EXPECT_FALSE(picture->hasAlphaChannel());
        PDFTestSupport::LoadedPDF pdf(Fixtures::receiptPDF(c.spec));
        ASSERT_EQ(pdf.document.pageCount(), 1);
        EXPECT_EQ(pdf.document.pagePointSize(0), c.page);
        EXPECT_EQ(str(pdf.document.metaData(QPdfDocument::MetaDataField::Title).toString()), "Receipt");
        EXPECT_EQ(str(pdf.document.metaData(QPdfDocument::MetaDataField::Author).toString()), "Fixture");
    }
    // Nothing is drawn on a receipt without lines.
    const QImage blank = *Fixtures::receiptImage(ReceiptSpec {}, 200);
    // The second argument is a width in points: 200 × 3 = 600 pixels. Without it the pictures
    // above come out 300 points wide.
    EXPECT_EQ(blank.size(), QSize(600, 180));
    EXPECT_FALSE(inked(blank, 0, 60, 0, 200));
}

TEST(TestReceipts, PictureLayout)
{
    const QImage cafe = *Fixtures::receiptImage(Fixtures::cafeReceipt());
    const auto lineTop = [](int i) { return 26.0 + 17 * i; };
    // The shop name is centred: ink on both sides of the middle, none in the margins.
    EXPECT_TRUE(inked(cafe, lineTop(0), lineTop(1), 60, 150));
    // The picture is 300 points wide, so 150 is its middle, and 18 and 282 bound the printed area.
    EXPECT_TRUE(inked(cafe, lineTop(0), lineTop(1), 150, 240));
    EXPECT_FALSE(inked(cafe, lineTop(0), lineTop(1), 0, 18));
    EXPECT_FALSE(inked(cafe, lineTop(0), lineTop(1), 282, 300));
    // "Bill No: 4471" (the fifth line) is set left; amounts end at the right margin.
    EXPECT_TRUE(inked(cafe, lineTop(4), lineTop(5), 18, 40));
    EXPECT_FALSE(inked(cafe, lineTop(4), lineTop(5), 150, 300));
    EXPECT_TRUE(inked(cafe, lineTop(7), lineTop(8), 262, 282));
    EXPECT_FALSE(inked(cafe, lineTop(7), lineTop(8), 282, 300));
    // Blank lines keep their place.
    EXPECT_FALSE(inked(cafe, lineTop(6) + 2, lineTop(7) - 2, 0, 300));
    EXPECT_FALSE(inked(cafe, lineTop(19), 383, 0, 300));

    // Within the first four lines only a line without an amount is centred.
    const ReceiptSpec spec { { { u"AB"_s, std::nullopt }, { u"CD"_s, u""_s } } };
    const QImage small = *Fixtures::receiptImage(spec);
    // Centred text this short starts not far left of 150 points, so ink between 18 and 100 would
    // mean that AB was set left.
    EXPECT_FALSE(inked(small, lineTop(0), lineTop(1), 18, 100));
    EXPECT_TRUE(inked(small, lineTop(1), lineTop(2), 18, 40));
}

TEST(TestReceipts, PDFCarriesEveryLineAsText)
{
    for (const ReceiptSpec* spec :
        { &Fixtures::cafeReceipt(), &Fixtures::hardwareReceipt(), &Fixtures::usdReceipt() }) {
        const QStringList pages = PDFTestSupport::pageTexts(Fixtures::receiptPDF(*spec));
        ASSERT_EQ(pages.size(), 1);
        // The text layer keeps the words, not the runs of spaces between them.
        const QString page = pages[0].simplified();
        // Text and amount are looked up separately because a line holds them as two fields. A
        // blank line simplifies to an empty string, which any page contains, so it passes without
        // testing anything.
        for (const Fixtures::ReceiptLine& line : spec->lines) {
            EXPECT_TRUE(page.contains(line.text.simplified())) << str(line.text);
            if (line.amount) {
                EXPECT_TRUE(page.contains(*line.amount)) << str(*line.amount);
            }
        }
    }
}

TEST(TestReceipts, EmailBytes)
{
    const QByteArray mail = Fixtures::receiptEML("%PDF", u"Cirrovale Cloud <billing@cirrovale.example>"_s);
    EXPECT_EQ(mail.toStdString(),
        "From: Cirrovale Cloud <billing@cirrovale.example>\n"
        "To: receipts@lotusandline.example\n"
        "Subject: Your receipt from Cirrovale Cloud\n"
        "Date: Mon, 12 Oct 2026 09:14:00 +0000\n"
        "MIME-Version: 1.0\n"
        "Content-Type: multipart/mixed; boundary=\"VORRABOUNDARY\"\n"
        "\n"
        "--VORRABOUNDARY\n"
        "Content-Type: text/plain; charset=utf-8\n"
        "\n"
        "Thanks for your payment. Your receipt is attached.\n"
        "\n"
        "--VORRABOUNDARY\n"
        "Content-Type: application/pdf; name=\"receipt-2026-1182.pdf\"\n"
        "Content-Disposition: attachment; filename=\"receipt-2026-1182.pdf\"\n"
        "Content-Transfer-Encoding: base64\n"
        "\n"
        "JVBERg==\n"
        "--VORRABOUNDARY--");

    // Base64 in lines of 76; an empty PDF leaves one more empty line; never a carriage return.
    const struct {
        // Three bytes become four characters, so 57 bytes fill one line of 76 exactly and the 58th
        // opens a second line of 4, padding included. 114 bytes fill two lines with no empty
        // third.
        qsizetype bytes;
        QList<qsizetype> lines;
    } cases[] = { { 0, { 0 } }, { 57, { 76 } }, { 58, { 76, 4 } }, { 114, { 76, 76 } } };
    for (const auto& c : cases) {
        const QByteArray eml = Fixtures::receiptEML(QByteArray(c.bytes, 'x'), u"Åsa Näslund <a@b.example>"_s);
        EXPECT_FALSE(eml.contains('\r'));
        EXPECT_FALSE(eml.endsWith('\n'));
        EXPECT_TRUE(eml.startsWith(u"From: Åsa Näslund"_s.toUtf8()));
        const QList<QByteArray> lines = eml.split('\n');
        // Skips the header itself and the empty line that ends the headers. The loop below stops
        // before the closing boundary, so only the encoded attachment is measured.
        const qsizetype first = lines.indexOf("Content-Transfer-Encoding: base64") + 2;
        QList<qsizetype> lengths;
        for (qsizetype i = first; i < lines.size() - 1; ++i)
            lengths.append(lines[i].size());
        EXPECT_EQ(lengths, c.lines) << c.bytes;
        EXPECT_EQ(lines.last(), "--VORRABOUNDARY--");
    }
}

class ReadBack : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        // ASSERT macros return without a value, so they cannot be used in a function that returns
        // a path. The file closes when it goes out of scope, which flushes the bytes before the
        // caller scans them.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString writePNG(const QString& name, const ReceiptSpec& spec)
    {
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(Fixtures::receiptImage(spec)->save(path, "PNG"));
        return path;
    }
    static ReceiptGuess scan(const QString& path)
    {
        // Keeps only the guess; the email test calls the scanner directly because it also needs
        // the extracted files.
        return ReceiptScanner::scan(path, DateOrder::dmy, Day(2026, 10, 20)).guess;
    }

private:
    QTemporaryDir m_folder;
};

// The receipt reader finds on the generated receipts what the self-test expects of it.
TEST_F(ReadBack, CafePicture)
{
    const ReceiptGuess guess = scan(writePNG(u"cafe.png"_s, Fixtures::cafeReceipt()));
    EXPECT_EQ(str(guess.vendor), "Kettlewick Lower Parel");
    EXPECT_EQ(guess.date, Day(2026, 10, 14));
    EXPECT_EQ(guess.total, 64000);
    EXPECT_EQ(guess.tax, 3048);
    // The tax of 30.48 falls into two equal halves of 15.24, whereas the shop from another state
    // further down has its whole tax in the third entry.
    EXPECT_EQ(guess.taxSplit, (TaxSplit { 1524, 1524, 0, 0 }));
    EXPECT_EQ(str(guess.gstin), str(Fixtures::vendorGSTIN()));
}

TEST_F(ReadBack, ElectronicsShopPicture)
{
    // The file name mixes an umlaut, Chinese characters and an emoji, so scanning is also tried on
    // a path outside ASCII.
    const ReceiptGuess guess = scan(writePNG(u"Völtmart 收据 🧾.png"_s, Fixtures::hardwareReceipt()));
    // Recognition reads the total's rupee sign as an X and splits its comma group.
    EXPECT_EQ(guess.total, 1'239'000);
    EXPECT_EQ(guess.date, Day(2026, 10, 3));
    EXPECT_EQ(guess.tax, 189'000);
    EXPECT_EQ(guess.taxSplit, (TaxSplit { 0, 0, 189'000, 0 }));
    EXPECT_EQ(str(guess.gstin), str(Fixtures::vendorOtherStateGSTIN()));
}

TEST_F(ReadBack, DollarPDFAndEmail)
{
    const QByteArray pdf = Fixtures::receiptPDF(Fixtures::usdReceipt());
    const ReceiptGuess fromPDF = scan(write(u"receipt.pdf"_s, pdf));
    EXPECT_EQ(fromPDF.currency, u"USD"_s);
    EXPECT_EQ(fromPDF.total, 1800);
    EXPECT_EQ(fromPDF.date, Day(2026, 10, 12));

    const QString mail
        = write(u"receipt.eml"_s, Fixtures::receiptEML(pdf, u"Cirrovale Cloud <billing@cirrovale.example>"_s));
    const ReceiptScanner::Result result = ReceiptScanner::scan(mail, DateOrder::dmy, Day(2026, 10, 20));
    EXPECT_EQ(result.guess.currency, u"USD"_s);
    EXPECT_EQ(result.guess.total, 1800);
    EXPECT_EQ(str(result.guess.vendor), "Cirrovale Cloud");
    ASSERT_EQ(result.files.size(), 1);
    EXPECT_EQ(str(result.files[0].name), "receipt-2026-1182.pdf");
    // The attachment has to survive the base64 round trip byte for byte, so the same array serves
    // as input and as expected value.
    EXPECT_EQ(result.files[0].data, pdf);
}

} // namespace
