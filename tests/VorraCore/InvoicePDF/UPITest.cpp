/*
 * Covers the way from a UPI address to a scannable code: which addresses are accepted, how the
 * payment link is put together, and whether the code drawn from it reads back as the same link.
 * Expected links are written out in full, so the order of their parts counts too. The last test
 * joins the steps, with zbar as the independent reader.
 */
#include "InvoicePDF/InvoicePDF.h"
#include "PDFTestSupport.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(UPI, AcceptsPlausiblePaymentAddressesOnly)
{
    // The part before the @ holds 2 to 256 characters; the part after begins with a letter and
    // holds 2 to 65. So "c" and 64 more pass, and "c" and 65 more fail. Blanks and tabs around the
    // address are forgiven, a line break is not.
    const struct {
        QString id;
        bool valid;
    } cases[] = {
        { u"ab@cd"_s, true },
        { u"lakshmi.design-1_x@okhdfcbank"_s, true },
        { u"  ab@cd\t"_s, true },
        { u"a@cd"_s, false },
        { u"ab@1cd"_s, false },
        { u"ab@c"_s, false },
        { u"ab@c-d"_s, false },
        { u"a b@cd"_s, false },
        { u"ab@cd@ef"_s, false },
        { u"ab@cd\n"_s, false },
        { u""_s, false },
        { QString(257, u'a') + u"@cd"_s, false },
        { QString(256, u'a') + u"@c"_s + QString(64, u'd'), true },
        { u"ab@c"_s + QString(65, u'd'), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UPI::isValidVPA(c.id), c.valid) << c.id.toStdString();
}

TEST(UPI, BuildsThePercentEncodedPaymentLink)
{
    const QString seventy = QString(70, u'x');
    // Amounts are in paise: 250000 becomes 2500.00 and -123456 becomes -1234.56. The note is cut
    // at 60 characters, so 70 leave 60.
    const struct {
        QString vpa, payee;
        qint64 amount;
        QString note, link;
    } cases[] = {
        { u" lakshmi@okhdfc "_s, u"Lakshmi Design Studio"_s, 250000, u"INV/2025-26/014"_s,
            u"upi://pay?pa=lakshmi@okhdfc&pn=Lakshmi%20Design%20Studio&am=2500.00&cu=INR&tn=INV%2F2025-26%2F014"_s },
        { u"ab@cd"_s, u"A&B = C+D"_s, 0, u"Draft"_s,
            u"upi://pay?pa=ab@cd&pn=A%26B%20%3D%20C%2BD&am=0.00&cu=INR&tn=Draft"_s },
        { u"ab@cd"_s, u"X"_s, -123456, seventy,
            u"upi://pay?pa=ab@cd&pn=X&am=-1234.56&cu=INR&tn="_s + QString(60, u'x') },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UPI::link(c.vpa, c.payee, c.amount, c.note), c.link);
}

TEST(UPI, CutsTheNoteByPerceivedCharactersAndDecodesBack)
{
    // 59 letters, then a letter with a combining accent, then more: the cut keeps the accent.
    const QString note = QString(59, u'a') + u"e\u0301"_s + u"\u20B9 extra"_s;
    // The accented letter is the 60th character but takes two code units; a cut at 60 units would
    // leave a bare "e".
    const QString link = UPI::link(u"ab@cd"_s, u"Śrī Gaṇeśa Traders"_s, 100000, note);
    const QUrl url(link);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), u"upi"_s);
    EXPECT_EQ(url.host(), u"pay"_s);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(u"pn"_s, QUrl::FullyDecoded), u"Śrī Gaṇeśa Traders"_s);
    EXPECT_EQ(query.queryItemValue(u"tn"_s, QUrl::FullyDecoded), QString(59, u'a') + u"e\u0301"_s);
    EXPECT_EQ(query.queryItemValue(u"am"_s), u"1000.00"_s);
}

TEST(QRCode, EncodesTextThatAReaderGetsBack)
{
    const QString link = UPI::link(u"lakshmi@okhdfc"_s, u"Lakshmi Design Studio"_s, 1'18'000'00, u"INV/7"_s);
    const auto image = QRCode::image(link, 4);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width(), image->height());
    // The scale is 4 pixels a module, so the width must be a multiple of it.
    EXPECT_EQ(image->width() % 4, 0);
    EXPECT_EQ(PDFTestSupport::readQRCodes(*image), QStringList { link });

    EXPECT_FALSE(QRCode::image(QString(4000, u'x'), 8).has_value()); // more than any code holds at level M
    // Less than one pixel a module cannot be drawn, so no image comes back.
    EXPECT_FALSE(QRCode::image(link, 0.5).has_value());
}
