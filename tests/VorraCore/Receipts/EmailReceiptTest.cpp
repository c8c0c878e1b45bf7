#include "EmailTestSupport.h"
#include "ReceiptTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Expected {
    QString name;
    QByteArray data;
    QString mime;
};

struct FixtureCase {
    const char* file;
    QString subject;
    QString from;
    const char* date;
    QString bodyText;
    std::vector<Expected> attachments;
};

} // namespace

TEST(EmailReceipt, SavedMessagesGiveTheirHeadersBodyTextAndAttachments)
{
    const FixtureCase cases[] = {
        { "plain-text-crlf.eml", u"Your order receipt for order 4411"_s, u"\"Fresh Mart\" <orders@freshmart.example>"_s,
            "2024-03-05", u"Fresh Mart\nOrder 4411\nTotal: Rs. 1,250.00\n\n"_s, {} },
        // HTML only: scripts and styles go, entities and the rupee sign are decoded.
        { "html-only.eml", u"Invoice paid"_s, u"billing@cloudhost.example"_s, "2024-03-05",
            u"Cloud Host & Co\nAmount paid: \u20B91,180.00\nGST  \u20B9180.00\nThanks\nfor your business\n"_s, {} },
        // The file name wins over the type's name; base64 lines end in CR LF and trailing spaces.
        { "pdf-attachment.eml", u"Your bill"_s, u"Hotel Example <stay@hotel.example>"_s, "2024-03-06",
            u"Please find your bill attached.\n\n"_s,
            { { u"Hotel Bill.pdf"_s, kFixturePDF, u"application/pdf; name=\"bill-march.pdf\""_s } } },
        // An image without a name is named by its type.
        { "image-attachment.eml", u"Receipt photo"_s, u"<cafe@brewhouse.example>"_s, "none", QString(),
            { { u"receipt.png"_s, kFixturePNG, u"image/png"_s } } },
        // Plain text before its HTML alternative keeps the HTML out; a generic type named ".PDF"
        // is an attachment, the same type named ".png" is not. 23:10 UTC is the next day here.
        { "nested-multipart.eml", u"Trip receipt"_s, u"\"Metro Cabs\" <rides@metrocabs.example>"_s, "2024-03-08",
            u"Trip total \u20B9 412.00\n\n"_s,
            { { u"TRIP.PDF"_s, kFixturePDF, u"application/octet-stream; name=\"trip.pdf\""_s } } },
        { "encoded-subject.eml", u"Bill of \u20B9 540 \u2014 paid"_s, u"Shree Ganesh Sweets <shop@sweets.example>"_s,
            "none", u"Thank you.\n\n"_s, {} },
    };
    for (const FixtureCase& expected : cases) {
        SCOPED_TRACE(expected.file);
        const QByteArray data = mailFixture(QString::fromUtf8(expected.file));
        ASSERT_FALSE(data.isEmpty());
        const EmailReceipt::Message message = EmailReceipt::parse(data);
        EXPECT_EQ(message.subject, expected.subject);
        EXPECT_EQ(message.from, expected.from);
        EXPECT_EQ(isoDay(message.date), expected.date);
        EXPECT_EQ(message.bodyText, expected.bodyText);
        ASSERT_EQ(message.attachments.size(), qsizetype(expected.attachments.size()))
            << ::testing::PrintToString(describeAttachments(message));
        for (size_t i = 0; i < expected.attachments.size(); ++i) {
            EXPECT_EQ(message.attachments[i].name, expected.attachments[i].name);
            EXPECT_EQ(message.attachments[i].data, expected.attachments[i].data);
            EXPECT_EQ(message.attachments[i].mime, expected.attachments[i].mime);
        }
    }
}

TEST(EmailReceipt, DeclaredCharsetsAreHonoured)
{
    // A Windows sender: its name, subject and text parts come out as written, not as U+FFFD.
    const EmailReceipt::Message message = EmailReceipt::parse(mailFixture(u"windows1252-sender.eml"_s));
    EXPECT_EQ(message.from, u"Caf\u00E9 M\u00FCller <bills@cafe-muller.example>"_s);
    EXPECT_EQ(EmailReceipt::senderName(message.from), u"Caf\u00E9 M\u00FCller"_s);
    EXPECT_EQ(message.subject, u"\u201CLa Cr\u00E8me\u201D receipt"_s);
    EXPECT_EQ(
        message.bodyText, u"Caf\u00E9 M\u00FCller \u2013 Total \u20AC 12.50\n\nCr\u00E8me br\u00FBl\u00E9e\n\n"_s);

    // A text part in Base64 and in a multi-byte charset; an unknown charset is read as UTF-8.
    EXPECT_EQ(EmailReceipt::parse("Content-Type: text/plain; charset=shift_jis\nContent-Transfer-Encoding: base64\n\n"
                                  "l8yO+w==")
                  .bodyText,
        u"\u9818\u53CE\n"_s);
    EXPECT_EQ(
        EmailReceipt::parse("Content-Type: text/plain; charset=x-unknown\n\n\xE2\x82\xB9 5").bodyText, u"\u20B9 5\n"_s);

    // A label the bytes contradict: UTF-8 sent as GB2312 reads as UTF-8; bytes that are neither
    // show U+FFFD where they could not be read.
    const QByteArray utf8Text = u"\u092C\u093F\u0932 \u20B9 4,321.00"_s.toUtf8();
    EXPECT_EQ(EmailReceipt::textInCharset(utf8Text, u"gb2312"), u"\u092C\u093F\u0932 \u20B9 4,321.00"_s);
    EXPECT_EQ(EmailReceipt::parse("Subject: =?GB2312?B?" + utf8Text.toBase64() + "?=\n").subject,
        u"\u092C\u093F\u0932 \u20B9 4,321.00"_s);
    EXPECT_EQ(EmailReceipt::textInCharset("\xC4\xE3\xBA\xC3", u"gb2312"), u"\u4F60\u597D"_s);
    EXPECT_EQ(EmailReceipt::textInCharset("\xC4\xE3\xFF\x41", u"gb2312"), u"\u4F60\uFFFDA"_s);
}

TEST(EmailReceipt, ABlankPlainPartLeavesTheBodyToTheHTML)
{
    const EmailReceipt::Message message = EmailReceipt::parse(mailFixture(u"blank-plain-alternative.eml"_s));
    EXPECT_EQ(message.bodyText, u"Lotus Stores\nTotal \u20B9 450.00\n"_s);
}

TEST(EmailReceipt, UnnamedPartsAreNamedByTheirTypeAndContinuedNamesAreRead)
{
    const EmailReceipt::Message message = EmailReceipt::parse(mailFixture(u"unnamed-and-continued-names.eml"_s));
    QStringList names;
    for (const EmailReceipt::Part& part : message.attachments)
        names.append(part.name);
    EXPECT_EQ(names,
        (QStringList { u"receipt.jpg"_s, u"receipt.gif"_s, u"receipt.png"_s, u"receipt.pdf"_s, u"receipt.webp"_s,
            u"Rechnung M\u00E4rz 2024.pdf"_s, u"till-photo.png"_s }));
}

TEST(EmailReceipt, LineEndsAndTheEmlxWrappingChangeNothing)
{
    const QByteArray crlf = mailFixture(u"pdf-attachment.eml"_s);
    ASSERT_TRUE(crlf.contains("\r\n"));
    EXPECT_EQ(EmailReceipt::parse(QByteArray(crlf).replace("\r\n", "\n")), EmailReceipt::parse(crlf));

    // The byte-count line first, the mail client's property list after the closing delimiter.
    const EmailReceipt::Message eml = EmailReceipt::parse(mailFixture(u"nested-multipart.eml"_s));
    EXPECT_EQ(EmailReceipt::parse(mailFixture(u"nested-multipart.emlx"_s)), eml);
    EXPECT_EQ(eml.attachments.size(), 1);
}

TEST(EmailReceipt, HeadersAndBoundariesAreReadAsWritten)
{
    // The second Date wins; a delimiter differing from the boundary in case splits nothing.
    const EmailReceipt::Message message = EmailReceipt::parse("Date: Tue, 5 Mar 2024 10:00:00 +0000\n"
                                                              "DATE: Fri, 8 Mar 2024 10:00:00 +0000\n"
                                                              "Content-Type: multipart/mixed; boundary=AbC\n\n"
                                                              "--abc\nContent-Type: text/plain\n\nhidden\n--abc--\n");
    EXPECT_EQ(isoDay(message.date), "2024-03-08");
    EXPECT_EQ(message.bodyText, QString());

    // A multipart without a boundary and unknown types add nothing.
    EXPECT_EQ(EmailReceipt::parse("Content-Type: multipart/mixed\n\n--x\n\nbody\n"), EmailReceipt::Message());
    EXPECT_EQ(EmailReceipt::parse("Content-Type: text/calendar\n\nBEGIN:VCALENDAR\n"), EmailReceipt::Message());
    EXPECT_EQ(EmailReceipt::parse("Subject: only headers").subject, u"only headers"_s);
    // An empty message is an empty plain-text part, which counts as no text.
    EXPECT_EQ(EmailReceipt::parse(QByteArray()), EmailReceipt::Message());
    EXPECT_EQ(EmailReceipt::parse("\xff\xfe\n\nbody").bodyText, u"body\n"_s);
}

TEST(EmailReceipt, Base64ThatIsNotBase64GivesAnEmptyAttachment)
{
    const EmailReceipt::Message message = EmailReceipt::parse(
        "Content-Type: multipart/mixed; boundary=b\n\n"
        "--b\nContent-Type: application/pdf\nContent-Transfer-Encoding: base64\n\nJVBE*Ri0x\n"
        "--b\nContent-Type: application/pdf\nContent-Transfer-Encoding: BASE64\n\nJVBE Ri0x\n--b--\n");
    ASSERT_EQ(message.attachments.size(), 2);
    EXPECT_EQ(message.attachments[0].data, QByteArray());
    EXPECT_EQ(message.attachments[1].data, QByteArray("%PDF-1"));
}

// A PDF sent as 8bit or quoted-printable keeps every byte, the ones that are not UTF-8 included;
// the line break before the next delimiter is not part of it.
TEST(EmailReceipt, AttachmentsSentUnencodedKeepEveryByte)
{
    const QByteArray pdf("%PDF-1.4\n\xe2\xe3\xcf\xd3\r\nstream\r\n\x00\xff\x80\r\rend\n", 32);
    QByteArray quoted;
    for (const char c : pdf) {
        if (c >= '!' && c <= '~' && c != '=')
            quoted += c;
        else
            quoted += '=' + QByteArray(1, c).toHex().toUpper();
        if (quoted.size() % 20 == 0)
            quoted += "=\n";
    }
    for (const QByteArray& lineEnd : { QByteArray("\n"), QByteArray("\r\n") }) {
        const QByteArray message = "Content-Type: multipart/mixed; boundary=b" + lineEnd + lineEnd + "--b" + lineEnd
            + "Content-Type: application/pdf" + lineEnd + "Content-Transfer-Encoding: 8bit" + lineEnd + lineEnd + pdf
            + lineEnd + "--b" + lineEnd + "Content-Type: application/pdf" + lineEnd
            + "Content-Transfer-Encoding: quoted-printable" + lineEnd + lineEnd + quoted + "=" + lineEnd + "--b--"
            + lineEnd;
        const EmailReceipt::Message parsed = EmailReceipt::parse(message);
        ASSERT_EQ(parsed.attachments.size(), 2);
        EXPECT_EQ(parsed.attachments[0].data, pdf);
        EXPECT_EQ(parsed.attachments[1].data, pdf);
    }
}

TEST(EmailReceipt, HostileMessagesAreBounded)
{
    // 10,000 levels, each with a line of text: the levels past the limit are ignored, without a
    // crash, and the text of the ones read is kept in order.
    constexpr int kLevels = 10'000;
    const auto boundary = [](int level) { return "b" + QByteArray::number(level) + "x"; };
    QByteArray message = "Content-Type: multipart/mixed; boundary=" + boundary(0) + "\n\n";
    for (int level = 1; level <= kLevels; ++level) {
        message += "--" + boundary(level - 1) + "\nContent-Type: text/plain\n\nlevel " + QByteArray::number(level)
            + "\n--" + boundary(level - 1) + "\nContent-Type: multipart/mixed; boundary=" + boundary(level) + "\n\n";
    }
    QString expected;
    for (int level = 1; level <= EmailReceipt::kDeepestNesting; ++level)
        expected += u"level "_s + QString::number(level) + u"\n\n"_s;
    EXPECT_EQ(EmailReceipt::parse(message).bodyText, expected);

    // Thousands of tiny image parts: the first hundred are kept.
    QByteArray images = "Content-Type: multipart/mixed; boundary=i\n\n";
    for (int i = 0; i < 5'000; ++i)
        images += "--i\nContent-Type: image/png\n\nx\n";
    EXPECT_EQ(EmailReceipt::parse(images).attachments.size(), EmailReceipt::kMostAttachments);

    // Body text stops growing at its limit.
    const QByteArray longText = "Subject: long\n\n" + QByteArray(3'000'000, 'a');
    EXPECT_EQ(EmailReceipt::parse(longText).bodyText.size(), EmailReceipt::kLongestBodyText);

    // A megabyte of hostile structure each: folded lines, empty parts, a boundary that nearly
    // matches everywhere, unclosed scripts in HTML.
    const QByteArray folded = "Subject: x\n" + QByteArray(" y\n").repeated(350'000) + "\nbody";
    EXPECT_EQ(EmailReceipt::parse(folded).subject.size(), 1 + 2 * 350'000);
    const QByteArray emptyParts
        = "Content-Type: multipart/mixed; boundary=b\n\n" + QByteArray("--b\n").repeated(250'000);
    EXPECT_EQ(EmailReceipt::parse(emptyParts), EmailReceipt::Message());
    const QByteArray nearMisses
        = "Content-Type: multipart/mixed; boundary=" + QByteArray(1'000, 'a') + "b\n\n--" + QByteArray(1'000'000, 'a');
    EXPECT_EQ(EmailReceipt::parse(nearMisses), EmailReceipt::Message());
    const QByteArray scripts = "Content-Type: text/html\n\n" + QByteArray("<script>").repeated(150'000) + "x";
    EXPECT_EQ(EmailReceipt::parse(scripts).bodyText, u"x\n"_s);
}

// Damaged copies of every saved e-mail (cut short, bytes changed, pieces of syntax dropped in)
// parse without a crash and within the bounds.
TEST(EmailReceipt, DamagedMessagesNeverFail)
{
    const QStringList files = { u"plain-text-crlf.eml"_s, u"html-only.eml"_s, u"pdf-attachment.eml"_s,
        u"image-attachment.eml"_s, u"nested-multipart.emlx"_s, u"encoded-subject.eml"_s, u"hostile-names.eml"_s,
        u"windows1252-sender.eml"_s, u"unnamed-and-continued-names.eml"_s };
    const QByteArray syntax[] = { "--", "--outer", "--inner--", "\r\n\r\n", "\n\n", "=?UTF-8?B?", "?=", "=", "=\n",
        "<script", "<br", "</p>", "\"", ";", "boundary=", "Content-Type: multipart/mixed; boundary=z\n", "\xff\xc3" };
    std::mt19937 random(5032024);
    for (const QString& file : files) {
        const QByteArray original = mailFixture(file);
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = original;
            std::uniform_int_distribution<qsizetype> position(0, damaged.size());
            for (int change = std::uniform_int_distribution<int>(1, 6)(random); change > 0; --change) {
                const qsizetype at = std::min(position(random), damaged.size());
                switch (random() % 3) {
                case 0:
                    damaged.truncate(at);
                    break;
                case 1:
                    if (at < damaged.size())
                        damaged[at] = char(random() % 256);
                    break;
                default:
                    damaged.insert(at, syntax[random() % std::size(syntax)]);
                }
            }
            const EmailReceipt::Message message = EmailReceipt::parse(damaged);
            EXPECT_LE(message.attachments.size(), EmailReceipt::kMostAttachments);
            EXPECT_LE(message.bodyText.size(), EmailReceipt::kLongestBodyText);
        }
    }
}
