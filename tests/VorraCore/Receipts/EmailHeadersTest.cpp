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

TEST(EmailHeaders, EncodedWordsAndQuotedPrintableDecodeAsUTF8)
{
    const std::pair<QString, QString> words[] = {
        { u"plain text"_s, u"plain text"_s },
        { u"=?UTF-8?B?4oK5IDEwMA==?="_s, u"\u20B9 100"_s },
        { u"=?utf-8?q?Bill_of_=E2=82=B9_540?="_s, u"Bill of \u20B9 540"_s },
        // The charset is not honoured: a single-byte one shows U+FFFD for bytes above 127.
        { u"=?iso-8859-1?Q?Caf=E9?="_s, u"Caf\uFFFD"_s },
        { u"=?UTF-8?B?!!!!?= left"_s, u" left"_s },
        { u"a =?UTF-8?Q?x?= =?UTF-8?Q?y?= b"_s, u"a x y b"_s },
        { u"=?UTF-8?X?abc?= =?UTF-8?Q?=ZZ?="_s, u"=?UTF-8?X?abc?= =ZZ"_s },
    };
    for (const auto& [encoded, decoded] : words)
        EXPECT_EQ(EmailReceipt::decodeHeader(encoded), decoded) << encoded.toStdString();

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
