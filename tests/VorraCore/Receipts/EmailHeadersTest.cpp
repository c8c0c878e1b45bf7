#include "ReceiptTestSupport.h"
#include "Receipts/EmailReceipt.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

TEST(EmailHeaders, FoldedLinesJoinAndTheLastOfAHeaderWins)
{
    const QHash<QString, QString> map = EmailReceipt::headers(
        u" early: x\nSubject: Your\n\tlong  \n subject\nno colon here\n  tail\nDATE : one\ndate:two\nX-Empty:"_s);
    const QHash<QString, QString> expected = {
        { u"early"_s, u"x"_s },
        { u"subject"_s, u"Your long subject tail"_s },
        { u"date"_s, u"two"_s },
        { u"x-empty"_s, QString() },
    };
    EXPECT_EQ(map, expected);
}

TEST(EmailHeaders, ExtendedParametersAreJoinedAndDecoded)
{
    const struct {
        QString value;
        QString name;
        std::optional<QString> expected;
    } cases[] = {
        { u"attachment; filename*0*=UTF-8''Rechnung%20M%C3%A4rz%20; filename*1*=2024.pdf"_s, u"filename"_s,
            u"Rechnung M\u00E4rz 2024.pdf"_s },
        // Plain pieces, quoted or not, in any order; numbering stops at the first gap.
        { u"image/png; name*1=\"-photo.png\"; name*0=\"till\"; name*3=lost"_s, u"name"_s, u"till-photo.png"_s },
        { u"attachment; FILENAME*0*=iso-8859-1'de'Caf%E9; filename*1=.pdf"_s, u"filename"_s, u"Caf\u00E9.pdf"_s },
        // No piece 0, a name inside another name, an empty value: none.
        { u"attachment; filename*1=b.pdf"_s, u"filename"_s, std::nullopt },
        { u"attachment; filename*0=a.pdf"_s, u"name"_s, std::nullopt },
        { u"attachment; filename*0=\"\""_s, u"filename"_s, std::nullopt },
        { u"attachment; filename*0001=a.pdf"_s, u"filename"_s, std::nullopt },
        // The one-piece form, with or without a charset; pieces win when a sender gives both.
        { u"attachment; filename*=UTF-8''%E0%A4%AC%E0%A4%BF%E0%A4%B2.pdf"_s, u"filename"_s,
            u"\u092C\u093F\u0932.pdf"_s },
        { u"attachment; filename*=a%20b.pdf"_s, u"filename"_s, u"a b.pdf"_s },
        { u"attachment; filename*=UTF-8''one.pdf; filename*0=two.pdf"_s, u"filename"_s, u"two.pdf"_s },
        { u"attachment; filename=plain.pdf"_s, u"filename"_s, std::nullopt },
    };
    for (const auto& test : cases)
        EXPECT_EQ(EmailReceipt::extendedParameter(test.value, test.name), test.expected) << test.value.toStdString();
}

TEST(EmailHeaders, AttachmentNamesInEveryFormMailProgramsWrite)
{
    const struct {
        QString disposition;
        QString type; // as the message writes it
        QString expected;
    } cases[] = {
        { u"attachment; filename=\"bill.pdf\""_s, u"application/pdf"_s, u"bill.pdf"_s },
        // Encoded words, Base64 and quoted-printable, in the plain parameter.
        { u"attachment; filename=\"=?UTF-8?B?4KSs4KS/4KSyLnBkZg==?=\""_s, u"application/pdf"_s,
            u"\u092C\u093F\u0932.pdf"_s },
        { u"attachment; filename=\"=?UTF-8?Q?Rechnung_M=C3=A4rz.pdf?=\""_s, u"application/octet-stream"_s,
            u"Rechnung M\u00E4rz.pdf"_s },
        { u"inline"_s, u"image/jpeg; name=\"=?iso-8859-1?Q?Caf=E9.jpg?=\""_s, u"Caf\u00E9.jpg"_s },
        // The extended form in one piece and continued; it wins over a plain fallback.
        { u"attachment; filename*=UTF-8''%E0%A4%AC%E0%A4%BF%E0%A4%B2.pdf"_s, u"application/pdf"_s,
            u"\u092C\u093F\u0932.pdf"_s },
        { u"attachment; filename=\"fallback.pdf\"; filename*=utf-8''b%C3%BCro.pdf"_s, u"application/pdf"_s,
            u"b\u00FCro.pdf"_s },
        { u"attachment; filename*0*=UTF-8''Rechnung%20; filename*1=2024.pdf"_s, u"application/pdf"_s,
            u"Rechnung 2024.pdf"_s },
        { u"attachment"_s, u"image/png; name*=UTF-8''till%20photo.png"_s, u"till photo.png"_s },
        // A name without an extension takes its type's; one with an extension keeps it.
        { u"attachment; filename=\"Invoice 42\""_s, u"application/pdf"_s, u"Invoice 42.pdf"_s },
        { u"attachment; filename=\"Invoice No. 12\""_s, u"application/pdf"_s, u"Invoice No. 12.pdf"_s },
        { u"attachment; filename=scan"_s, u"image/jpeg"_s, u"scan.jpg"_s },
        { u"attachment; filename=\"=?UTF-8?B?4KSs4KS/4KSy?=\""_s, u"application/pdf"_s, u"\u092C\u093F\u0932.pdf"_s },
        { u"attachment; filename=photo.JPEG"_s, u"image/png"_s, u"photo.JPEG"_s },
        { u"attachment; filename=scan"_s, u"image/svg+xml"_s, u"scan"_s },
        // Words split over encoded words join without the white space between them.
        { u"attachment; filename=\"=?UTF-8?Q?Rechnung-?= =?UTF-8?Q?M=C3=A4rz.pdf?=\""_s, u"application/pdf"_s,
            u"Rechnung-M\u00E4rz.pdf"_s },
        // No name, an empty one, or one of nothing but control characters and an extension: named
        // by the type. Control characters are dropped from any name.
        { QString(), u"application/pdf"_s, u"receipt.pdf"_s },
        { u"attachment; filename*=UTF-8''%00%00.pdf"_s, u"application/pdf"_s, u"receipt.pdf"_s },
        { u"attachment; filename*=UTF-8''%00.pdf"_s, u"image/png"_s, u"receipt.png"_s },
        { u"attachment; filename*=UTF-8''bill%00%09.pdf"_s, u"application/pdf"_s, u"bill.pdf"_s },
        { u"attachment; filename=\"=?UTF-8?B?\?=\""_s, u"image/png"_s, u"receipt.png"_s },
        { u"attachment; filename*=UTF-8''"_s, u"image/tiff"_s, u"receipt.tiff"_s },
    };
    for (const auto& test : cases) {
        const std::optional<QString> given = EmailReceipt::partName(test.disposition, test.type);
        EXPECT_EQ(EmailReceipt::attachmentFileName(given, test.type.toLower()), test.expected)
            << test.disposition.toStdString() << " | " << test.type.toStdString();
    }
}

TEST(EmailHeaders, AMessageBeginsWithHeaderLines)
{
    const std::pair<QByteArray, bool> cases[] = {
        { "From: a@b.example\n\nbody", true },
        { "\xEF\xBB\xBFSubject : x\r\n", true },
        { "842\nReturn-Path: <a@b.example>\n", true }, // an emlx byte count first
        { "842\r\nX-Mailer:x", true },
        { "From a@b.example Tue Mar  5 10:00:00 2024\nFrom: a@b.example\n", true }, // a mailbox copy
        { "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00:", false }, // an office program's own format
        { "%PDF-1.4\n", false },
        { "\nSubject: x\n", false },
        { " Subject: x\n", false },
        { "Just some text\n", false },
        { "842\n\nSubject: x", false },
        { "", false },
    };
    for (const auto& [data, expected] : cases)
        EXPECT_EQ(EmailReceipt::beginsWithHeaders(data), expected) << data.toStdString();
}

TEST(EmailHeaders, ParametersAreFoundInAnyCaseAndKeptUndecoded)
{
    const struct {
        QString value;
        QString name;
        std::optional<QString> expected;
    } cases[] = {
        { u"multipart/mixed; boundary=\"==Part_42\""_s, u"boundary"_s, u"==Part_42"_s },
        { u"multipart/mixed; BOUNDARY=AbC;x=1"_s, u"boundary"_s, u"AbC"_s },
        { u"attachment; filename*=UTF-8''a%20b.pdf"_s, u"filename"_s, u"UTF-8''a%20b.pdf"_s },
        { u"application/pdf; name=\" spaced.pdf \""_s, u"name"_s, u"spaced.pdf"_s },
        { u"attachment; filename=\"\"; size=3"_s, u"filename"_s, std::nullopt },
        { u"text/plain; charset=utf-8"_s, u"name"_s, std::nullopt },
    };
    for (const auto& test : cases)
        EXPECT_EQ(EmailReceipt::parameter(test.value, test.name), test.expected) << test.value.toStdString();
}

TEST(EmailHeaders, EncodedWordsDecodeInTheirCharsets)
{
    const std::pair<QString, QString> words[] = {
        { u"plain text"_s, u"plain text"_s },
        { u"=?UTF-8?B?4oK5IDEwMA==?="_s, u"\u20B9 100"_s },
        { u"=?utf-8?q?Bill_of_=E2=82=B9_540?="_s, u"Bill of \u20B9 540"_s },
        // Each word in its own charset; Latin-1 labels are read as Windows-1252, a language after
        // the charset is dropped, and an unknown or ASCII charset is read as UTF-8.
        { u"=?iso-8859-1?Q?Caf=E9?="_s, u"Caf\u00E9"_s },
        { u"=?ISO-8859-1?Q?Jos=E9_?= =?windows-1252?Q?=93M=FCller=94_=80?="_s,
            u"Jos\u00E9 \u201CM\u00FCller\u201D \u20AC"_s },
        { u"=?koi8-r?B?8NLJ18XU?="_s, u"\u041F\u0440\u0438\u0432\u0435\u0442"_s },
        { u"=?iso-8859-2?Q?=B3=F3d=BC?="_s, u"\u0142\u00F3d\u017A"_s },
        { u"=?utf-8*en?Q?=E2=82=B9_5?="_s, u"\u20B9 5"_s },
        { u"=?x-unknown?Q?=E2=82=B9?= =?us-ascii?Q?=E2=82=B9?="_s, u"\u20B9\u20B9"_s },
        { u"=?x-unknown?Q?Caf=E9?="_s, u"Caf\uFFFD"_s },
        { u"=?bad name?Q?Caf=E9?="_s, u"Caf\uFFFD"_s },
        { u"=?UTF-8?B?!!!!?= left"_s, u" left"_s },
        // White space between two encoded words, a folded line's break too, joins them; any other
        // text between them stays, and so does white space beside plain text.
        { u"a =?UTF-8?Q?x?= =?UTF-8?Q?y?= b"_s, u"a xy b"_s },
        { u"=?UTF-8?B?0LfQvg==?=\r\n \t=?UTF-8?B?0LvQvtGC0L4=?="_s, u"\u0437\u043E\u043B\u043E\u0442\u043E"_s },
        { u"=?UTF-8?Q?a?= - =?UTF-8?Q?b?=  c"_s, u"a - b  c"_s },
        // The simplified Chinese labels are read as GB18030, which holds what GB2312 lacks (镕).
        { u"=?gb2312?B?1uzpRrv5?="_s, u"\u6731\u9555\u57FA"_s },
        { u"=?GBK?Q?=B7=A2=C6=B1?="_s, u"\u53D1\u7968"_s },
        { u"=?UTF-8?X?abc?= =?UTF-8?Q?=ZZ?="_s, u"=?UTF-8?X?abc?= =ZZ"_s },
    };
    for (const auto& [encoded, decoded] : words)
        EXPECT_EQ(EmailReceipt::decodeHeader(encoded), decoded) << encoded.toStdString();
}

TEST(EmailHeaders, QuotedPrintableDecodesAsUTF8)
{
    const std::pair<QString, QString> quoted[] = {
        { u"a=3Db"_s, u"a=b"_s },
        { u"soft=\nbreak"_s, u"softbreak"_s },
        { u"=e2=82=b9"_s, u"\u20B9"_s },
        { u"=G1 end= =4"_s, u"=G1 end= =4"_s },
        { u"caf=E9"_s, u"caf\uFFFD"_s },
    };
    for (const auto& [encoded, decoded] : quoted)
        EXPECT_EQ(EmailReceipt::quotedPrintable(encoded), decoded) << encoded.toStdString();
}

// The tests run in Asia/Kolkata (UTC+05:30): the day is the local day of the moment.
TEST(EmailHeaders, DatesAreReadInTheThreeFormsAsLocalDays)
{
    const std::pair<QString, const char*> cases[] = {
        { u"Tue, 5 Mar 2024 10:00:00 +0000 (UTC)"_s, "2024-03-05" },
        { u"5 Mar 2024 10:00:00 +0000"_s, "2024-03-05" },
        { u"Tue, 5 Mar 2024 10:00 +0000"_s, "2024-03-05" },
        { u"Tuesday, 05 March 2024 10:00:00 GMT"_s, "2024-03-05" },
        { u"tue, 5 mar 2024 20:00:00 z"_s, "2024-03-06" },
        { u"Tue, 5 Mar 2024 20:00:00 +0000"_s, "2024-03-06" },
        { u"Tue, 5 Mar 2024 01:00:00 +0800"_s, "2024-03-04" },
        { u"5 Mar 2024 10:00 +0000"_s, "none" }, // without weekday the seconds are needed
        { u"2024-03-05"_s, "none" },
        { u"Tue, 31 Feb 2024 10:00:00 +0000"_s, "none" },
        { u"Tue, 5 Mar 2024 25:00:00 +0000"_s, "none" },
        { u"Xyz, 5 Mar 2024 10:00:00 +0000"_s, "none" },
        { QString(), "none" },
    };
    for (const auto& [text, day] : cases)
        EXPECT_EQ(isoDay(EmailReceipt::parseRFCDate(text)), day) << text.toStdString();

    // Damaged dates give a day or none, never a failure.
    const QString alphabet = u" ,:+-0123456789zZtTuUeE("_s;
    std::mt19937 random(20240305);
    for (int round = 0; round < 5'000; ++round) {
        QString text = u"Tue, 5 Mar 2024 10:00:00 +0530 (IST)"_s;
        for (int change = int(random() % 4); change >= 0; --change) {
            const qsizetype at = qsizetype(random() % (text.size() + 1));
            if (random() % 2)
                text.insert(at, alphabet[qsizetype(random() % alphabet.size())]);
            else
                text.remove(at, 1);
        }
        EmailReceipt::parseRFCDate(text);
    }
}

TEST(EmailHeaders, TheSenderNamesTheVendor)
{
    const std::pair<QString, QString> cases[] = {
        { u"\"Fresh Mart\" <orders@freshmart.example>"_s, u"Fresh Mart"_s },
        { u"orders@FRESHMART.example"_s, u"Freshmart"_s },
        { u"<cafe@brewhouse.co.in>"_s, u"Brewhouse"_s },
        { u"<x@.example>"_s, u"Example"_s },
        { u"x@"_s, QString() },
        { u"Amazon"_s, u"Amazon"_s },
        { QString(), QString() },
    };
    for (const auto& [from, name] : cases)
        EXPECT_EQ(EmailReceipt::senderName(from), name) << from.toStdString();
}
