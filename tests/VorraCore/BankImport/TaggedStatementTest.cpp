/*
 * Feeds OFX and QIF text straight to their readers, past file handling and the choice of format,
 * and checks the transactions and the count of skipped records. Each format has a test on a
 * realistic fixture and a table of small inputs that isolate one rule per row. One OFX test also
 * carries its result through the library's JSON, since a bad day would only show up when the
 * library is loaded again.
 */
#include "BankImport/BankImport.h"
#include "Models/Library.h"
#include "Models/LibraryJSON.h"
#include "StatementTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// OFX takes no date order, because its dates are written year first.
BankImport::Parsed readOFX(const QString& text)
{
    return BankImport::ofx(text, Currency::inr());
}

// Month-first is the default here, which the Quicken fixture is read with; the table of QIF fields
// passes its own order for each row.
BankImport::Parsed readQIF(const QString& text, DateOrder order = DateOrder::mdy)
{
    return BankImport::qif(text, order, Currency::inr());
}

} // namespace

TEST(OFXStatement, ReadsSGMLAndXMLExports)
{
    struct Case {
        const char* file;
        qint64 skipped;
        std::vector<ExpectedLine> lines;
    };
    const Case cases[] = {
        // Unclosed tags, CR LF; a block with the impossible day «20241332» and one without an amount
        // are skipped; «&amp;» is an ampersand.
        { "ofx1-sgml-unclosed.ofx", 2,
            {
                { "2024-03-15", -45000, u"Cafe", u"F1001" },
                { "2024-03-18", 1180000, u"ACME LTD \u00B7 Invoice 42 & more", u"F1002" },
            } },
        // Closing tags, a time zone after the date, a zero amount kept, a tag in lower case, a memo
        // in a CDATA section, and a memo that only repeats its name.
        { "ofx2.qfx", 0,
            {
                { "2024-03-05", -4599, u"STAPLES #1234 \u00B7 BOSTON MA", u"202403050001" },
                { "2024-03-08", 250000, u"ACME CORP PAYROLL", u"202403080001" },
                { "2024-03-10", 0, u"Zero adjustment", u"202403100001" },
                { "2024-03-12", 19900, u"REFUND & CASHBACK \u00B7 Order #12 <web> & app", u"202403120001" },
                { "2024-03-14", 1234, u"INTEREST EARNED", u"202403140001" },
            } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file);
        const BankImport::Parsed parsed = readOFX(statementText(row.file));
        EXPECT_EQ(parsed.format, u"OFX"_s);
        // Checked apart from the lines, so a block that is dropped without being counted still
        // fails.
        EXPECT_EQ(parsed.skipped, row.skipped);
        EXPECT_EQ(describeLines(parsed.transactions), describeExpectedLines(row.lines));
    }
}

TEST(OFXStatement, ReadsEachBlock)
{
    // The same transaction twice: on one line with a closing STMTTRN, then one tag per line with
    // CR LF and no closing tag at all. Both must give the identical line, so neither line breaks
    // nor the end tag may matter.
    const QString inline_
        = u"<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240315120000<TRNAMT>-450.00<FITID>F1001<NAME>Cafe</STMTTRN>"_s;
    const QString perLine = u"<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240315120000\r\n<TRNAMT>-450.00\r\n"
                            "<FITID>F1001\r\n<NAME>Cafe\r\n"_s;
    for (const QString& text : { inline_, perLine }) {
        const BankImport::Parsed parsed = readOFX(text);
        EXPECT_EQ(
            describeLines(parsed.transactions), describeExpectedLines({ { "2024-03-15", -45000, u"Cafe", u"F1001" } }));
    }

    struct Case {
        QString block;
        const char* date; // empty: skipped
        qint64 amount;
        QString text;
    };
    // The time and zone after the eight date digits do not move the day:
    // 20240315093000.000[+5.5:IST] stays 15 March. References are decoded before the amount is
    // parsed, so &#45;1 becomes -1 and then -100. &#xD800; is half of a surrogate pair and
    // &#1114112; is one past the last Unicode code point, so both stay as written. In the row
    // whose CDATA never closes, the name is dropped and the memo alone makes the text.
    const Case cases[] = {
        { u"<DTPOSTED>20240315<TRNAMT>1<MEMO>Invoice 42"_s, "2024-03-15", 100, u"Invoice 42"_s },
        { u"<DTPOSTED>20240315093000.000[+5.5:IST]<trnamt>2<Name>  Shop  "_s, "2024-03-15", 200, u"Shop"_s },
        { u"<DTPOSTED>2024031<TRNAMT>1"_s, "", 0, {} },
        { u"<DTPOSTED>2024AB15<TRNAMT>1"_s, "", 0, {} },
        { u"<DTPOSTED>20240230<TRNAMT>1"_s, "", 0, {} },
        { u"<DTPOSTED>00000101<TRNAMT>1"_s, "", 0, {} },
        { u"<DTPOSTED>2024-3+5<TRNAMT>1"_s, "", 0, {} },
        { u"<DTPOSTED>20240315<TRNAMT>abc"_s, "", 0, {} },
        { u"<DTPOSTED>20240315<TRNAMT>"_s, "", 0, {} },
        { u"<DTPOSTED>20240315<TRNAMT>(12.50)"_s, "2024-03-15", -1250, {} },
        // Character references are decoded in every tag; what names no character stays as written.
        { u"<DTPOSTED>20240315<TRNAMT>&#45;1<NAME>AT&amp;T &lt;Mobile&gt; &quot;Q&quot; &apos;R&apos;"_s, "2024-03-15",
            -100, u"AT&T <Mobile> \"Q\" 'R'"_s },
        { u"<DTPOSTED>20240315<TRNAMT>1<NAME>A &#38; B &#x26; C &#X26; D &#x20B9;5"_s, "2024-03-15", 100,
            u"A & B & C & D \u20B95"_s },
        { u"<DTPOSTED>20240315<TRNAMT>1<NAME>AT&T &nbsp; &#0; &#xD800; &#1114112; &#x; &amp"_s, "2024-03-15", 100,
            u"AT&T &nbsp; &#0; &#xD800; &#1114112; &#x; &amp"_s },
        // A CDATA section is read whole and as written, around text that is decoded.
        { u"<DTPOSTED>20240315<TRNAMT>1<NAME><![CDATA[REFUND & CASHBACK]]></NAME>"_s, "2024-03-15", 100,
            u"REFUND & CASHBACK"_s },
        { u"<DTPOSTED>20240315<TRNAMT>1<NAME> <![CDATA[ a <b> &amp;\r\nc ]]> </NAME>"_s, "2024-03-15", 100,
            u"a <b> &amp;\r\nc"_s },
        { u"<DTPOSTED>20240315<TRNAMT>1<MEMO>Ref &amp; <![CDATA[x]]><![CDATA[y]]> z</MEMO>"_s, "2024-03-15", 100,
            u"Ref & xy z"_s },
        { u"<DTPOSTED>20240315<TRNAMT>1<NAME><![CDATA[never closed<MEMO>Memo"_s, "2024-03-15", 100, u"Memo"_s },
        // A memo equal to the name, once decoded, is said once; one that differs in any way is kept.
        { u"<DTPOSTED>20240315<TRNAMT>1<NAME>INTEREST EARNED<MEMO>INTEREST EARNED"_s, "2024-03-15", 100,
            u"INTEREST EARNED"_s },
        { u"<DTPOSTED>20240315<TRNAMT>1<NAME>A &amp; B<MEMO><![CDATA[A & B]]>"_s, "2024-03-15", 100, u"A & B"_s },
        { u"<DTPOSTED>20240315<TRNAMT>1<NAME>Interest<MEMO>INTEREST"_s, "2024-03-15", 100,
            u"Interest \u00B7 INTEREST"_s },
    };
    for (const Case& row : cases) {
        const BankImport::Parsed parsed = readOFX(u"<OFX><STMTTRN>"_s + row.block + u"</STMTTRN></OFX>"_s);
        SCOPED_TRACE(row.block.toStdString());
        // A refused block must leave no transaction and still count as one skipped, so that the
        // user can be told about it.
        if (*row.date == 0) {
            EXPECT_TRUE(parsed.transactions.isEmpty());
            EXPECT_EQ(parsed.skipped, 1);
            continue;
        }
        ASSERT_EQ(parsed.transactions.size(), 1);
        EXPECT_EQ(parsed.transactions[0].date.iso().toStdString(), row.date);
        EXPECT_EQ(parsed.transactions[0].amount, row.amount);
        EXPECT_EQ(parsed.transactions[0].text, row.text);
    }
}

TEST(OFXStatement, CountsBlocksAndIgnoresLookalikeTags)
{
    // STMTTRNRS starts with the same letters as STMTTRN but must not open a block. The amount 99
    // stands after a closed block, so it must not replace that block's 3, which is why the last
    // amount is 300. The lower-case stmttrn opens no block either and is not counted as skipped,
    // although the field tags inside a block are matched in any case.
    const BankImport::Parsed parsed = readOFX(u"<STMTTRNRS><TRNUID>1"
                                              "<STMTTRN><DTPOSTED>20240301<TRNAMT>-1</STMTTRN>"
                                              "<STMTTRN><DTPOSTED>20240302<NAME>no amount</STMTTRN>"
                                              "<STMTTRN><DTPOSTED>20240303<TRNAMT>3</STMTTRN><TRNAMT>99"
                                              "</STMTTRNRS><stmttrn><DTPOSTED>20240304<TRNAMT>4"_s);
    EXPECT_EQ(parsed.transactions.size(), 2);
    EXPECT_EQ(parsed.skipped, 1);
    EXPECT_EQ(parsed.transactions.last().amount, 300);
    // No blocks is an empty result here, not an error; BankImport::read is what reports that a
    // file held no transactions.
    EXPECT_TRUE(readOFX(u"<OFX></OFX>"_s).transactions.isEmpty());
}

// A day the calendar does not have never reaches the books, so the library still loads.
TEST(OFXStatement, ImpossibleDaysKeepTheLibraryLoadable)
{
    const BankImport::Parsed parsed = readOFX(statementText("ofx1-sgml-unclosed.ofx"));
    Library library;
    // This fixture contains the day 20241332, so a reader that let it through would put it in the
    // library here.
    library.transactions = parsed.transactions;
    const Library loaded = LibraryJSON::decode(LibraryJSON::encode(library));
    // Comparing with the original list shows that the imported lines come back from the JSON
    // unchanged, not merely that decoding succeeds.
    EXPECT_EQ(loaded.transactions, library.transactions);
}

TEST(QIFStatement, ReadsAQuickenExport)
{
    const BankImport::Parsed parsed = readQIF(statementText("quicken.qif"));
    EXPECT_EQ(parsed.format, u"QIF"_s);
    // The account block, the zero amount and the record without a date; the unfinished last record
    // is not counted.
    EXPECT_EQ(parsed.skipped, 3);
    // Three of the records survive. The zero amount is missing from them, unlike in OFX, where a
    // transaction of zero is kept. The last two lines expect an empty reference.
    EXPECT_EQ(describeLines(parsed.transactions),
        describeExpectedLines({
            { "2024-03-15", -123456, u"Stationery Co \u00B7 Paper", u"1042" },
            { "2024-03-18", 250000, u"ACME CORP" },
            { "2024-03-20", -6000, u"Split dinner" },
        }));
}

TEST(QIFStatement, ReadsFieldsAsWritten)
{
    struct Case {
        QString text;
        DateOrder order;
        std::vector<ExpectedLine> lines;
        qint64 skipped;
    };
    // None of these texts has a !Type header, so records are read without one. Spaces and tabs
    // before a field letter are ignored, but the payee keeps its leading space, as in " Acme".
    // When a field is repeated the later one wins: T1 then T2 gives 200. CR, LF, U+0085, U+2028
    // and U+2029 all end a line. A bare ^ closes an empty record, which counts as skipped, so two
    // of them give 2, while empty text gives 0.
    const Case cases[] = {
        { u"D15/03'24\nT-5\n^"_s, DateOrder::dmy, { { "2024-03-15", -500, u"" } }, 0 },
        { u"D1/05'24\nT-5\n^"_s, DateOrder::dmy, { { "2024-05-01", -500, u"" } }, 0 },
        // A month or day of one digit padded with a space, in either order of the parts.
        { u"D1/ 1'00\nT-5\n^"_s, DateOrder::mdy, { { "2000-01-01", -500, u"" } }, 0 },
        { u"D 3/ 7'24\nT-5\n^"_s, DateOrder::mdy, { { "2024-03-07", -500, u"" } }, 0 },
        { u"D 3/ 7'24\nT-5\n^"_s, DateOrder::dmy, { { "2024-07-03", -500, u"" } }, 0 },
        { u"D12/ 5/2024\nT-5\n^"_s, DateOrder::dmy, { { "2024-05-12", -500, u"" } }, 0 },
        { u"D 9. 4.2024\nT-5\n^"_s, DateOrder::dmy, { { "2024-04-09", -500, u"" } }, 0 },
        // A space that pads no number leaves the parts apart.
        { u"D1/ /00\nT-5\n^"_s, DateOrder::mdy, {}, 1 },
        { u"  D2024-03-05  \r\tT7\t\rP Acme\rMNote\r^"_s, DateOrder::dmy,
            { { "2024-03-05", 700, u" Acme \u00B7 Note" } }, 0 },
        { u"D2024-03-05\nT1\nT2\nN\n^"_s, DateOrder::dmy, { { "2024-03-05", 200, u"" } }, 0 },
        { u"D2024-03-05\nTabc\n^\nDnonsense\nT1\n^"_s, DateOrder::dmy, {}, 2 },
        { u"D2024-03-05\u2028T1\u2029MSep\u0085^"_s, DateOrder::dmy, { { "2024-03-05", 100, u"Sep" } }, 0 },
        { u"^\n^\n"_s, DateOrder::dmy, {}, 2 },
        { u""_s, DateOrder::dmy, {}, 0 },
    };
    // Each row prints its text on failure and the loop goes on, so one run shows every row that
    // broke.
    for (const Case& row : cases) {
        const BankImport::Parsed parsed = readQIF(row.text, row.order);
        EXPECT_EQ(describeLines(parsed.transactions), describeExpectedLines(row.lines)) << row.text.toStdString();
        EXPECT_EQ(parsed.skipped, row.skipped) << row.text.toStdString();
    }
}
