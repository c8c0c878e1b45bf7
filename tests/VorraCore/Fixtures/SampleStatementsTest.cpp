/*
 * Checks generated bank statements in CSV, OFX and QIF in both directions: first against the exact
 * text expected, then by running them through the bank import and comparing with the source rows.
 * The same three rows serve both, so a change to them needs new expected strings, references and
 * balances. Amounts are whole hundredths of a rupee, negative for money going out. Rows are
 * written in list order, and the CSV balance accumulates in that order even though the dates run
 * backwards.
 */
#include "Fixtures/SampleStatements.h"
#include "BankImport/BankImport.h"
#include "support/StatementSamples.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Fixtures::StatementRow;

namespace {

const QList<StatementRow> kRows = {
    { Day(2026, 10, 5), u"UPI/DR/1/TEA STALL"_s, -151'200 },
    { Day(2026, 10, 5), u"NEFT CR ORCHID STUDIO"_s, 1'000'000 },
    { Day(2026, 10, 4), u"UPI/DR/2/BOOK SHOP"_s, -99'900 },
};

const char* const kCSVHeader = "Example Bank — Statement of account\n"
                               "Account: XXXXXX6789\n"
                               "\n"
                               "Txn Date,Narration,Chq/Ref No,Withdrawal Amt,Deposit Amt,Closing Balance\n";

TEST(SampleStatements, WholeFiles)
{
    // The balances start from 5,00,000.00: less 1,512.00 is 4,98,488.00, plus 10,000.00 is
    // 5,08,488.00, less 999.00 is 5,07,489.00. The expected references match the unsigned amount
    // modulo 99,991, so 151,200 gives 51209 and 1,000,000 gives 90.
    EXPECT_EQ(str(Fixtures::bankCSV(kRows)),
        std::string(kCSVHeader)
            + "05/10/2026,\"UPI/DR/1/TEA STALL\",REF51209,\"1,512.00\",\"\",\"4,98,488.00\"\n"
              "05/10/2026,\"NEFT CR ORCHID STUDIO\",REF90,\"\",\"10,000.00\",\"5,08,488.00\"\n"
              "04/10/2026,\"UPI/DR/2/BOOK SHOP\",REF99900,\"999.00\",\"\",\"5,07,489.00\"\n");
    EXPECT_EQ(str(Fixtures::bankOFX(kRows)),
        "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n"
        "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>INR<BANKTRANLIST>\n"
        "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261005120000<TRNAMT>-1512.00<FITID>F0<NAME>UPI/DR/1/TEA STALL</STMTTRN>\n"
        "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20261005120000<TRNAMT>10000.00<FITID>F1<NAME>NEFT CR ORCHID "
        "STUDIO</STMTTRN>\n"
        "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261004120000<TRNAMT>-999.00<FITID>F2<NAME>UPI/DR/2/BOOK SHOP</STMTTRN>\n"
        "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n");
    // QIF puts the month first, so D10/05/2026 is 5 October, the day the CSV writes as 05/10/2026.
    EXPECT_EQ(str(Fixtures::bankQIF(kRows)),
        "!Type:Bank\n"
        "D10/05/2026\nT-1512.00\nPUPI/DR/1/TEA STALL\n^\n"
        "D10/05/2026\nT10000.00\nPNEFT CR ORCHID STUDIO\n^\n"
        "D10/04/2026\nT-999.00\nPUPI/DR/2/BOOK SHOP\n^\n");
}

TEST(SampleStatements, EdgeRows)
{
    EXPECT_EQ(str(Fixtures::bankCSV({})), kCSVHeader);
    EXPECT_EQ(str(Fixtures::bankOFX({})),
        "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n"
        "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>INR<BANKTRANLIST>\n"
        "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n");
    EXPECT_EQ(str(Fixtures::bankQIF({})), "!Type:Bank\n");

    // Zero counts as a credit yet fills neither amount column. 99,990 and 99,991 sit on either
    // side of the point where the reference wraps to 0. The last amount takes the balance to
    // 5,00,000 - 6,00,000 = -1,00,000, which the CSV writes with a true minus sign (U+2212), while
    // QIF uses a plain hyphen.
    const struct {
        qint64 amount;
        const char* csv; // the line after the header
        const char* ofxType;
        const char* qifAmount;
    } cases[] = {
        { 0, "01/01/2026,\"a, \"b\" & <c>\",REF0,\"\",\"\",\"5,00,000.00\"\n", "CREDIT", "T0.00" },
        { 99'991, "01/01/2026,\"a, \"b\" & <c>\",REF0,\"\",\"999.91\",\"5,00,999.91\"\n", "CREDIT", "T999.91" },
        { -99'990, "01/01/2026,\"a, \"b\" & <c>\",REF99990,\"999.90\",\"\",\"4,99,000.10\"\n", "DEBIT", "T-999.90" },
        { -60'000'000, "01/01/2026,\"a, \"b\" & <c>\",REF5400,\"6,00,000.00\",\"\",\"−1,00,000.00\"\n", "DEBIT",
            "T-600000.00" },
    };
    for (const auto& c : cases) {
        // The narration goes in unchanged, quotes, comma, ampersand and angle bracket included.
        const QList<StatementRow> rows = { { Day(2026, 1, 1), u"a, \"b\" & <c>"_s, c.amount } };
        EXPECT_EQ(str(Fixtures::bankCSV(rows)), kCSVHeader + std::string(c.csv));
        EXPECT_TRUE(Fixtures::bankOFX(rows).contains(u"<TRNTYPE>"_s + QLatin1StringView(c.ofxType))) << c.amount;
        // The line breaks on both sides make the amount match as a whole line rather than as the
        // start of a longer number.
        EXPECT_TRUE(Fixtures::bankQIF(rows).contains(u"\n"_s + QLatin1StringView(c.qifAmount) + u"\n"_s)) << c.amount;
    }
}

// The bank import reads each statement back to the rows it was made from.
TEST(SampleStatements, ReadBackByTheBankImport)
{
    const Currency inr = Currency::inr();
    const struct {
        const char* format;
        // CSV and QIF need opposite date orders; with them swapped, 5 October would read as 10
        // May. OFX takes none, since its dates are written year first.
        BankImport::Parsed parsed;
    } cases[] = {
        { "CSV", BankImport::csv(Fixtures::bankCSV(kRows), DateOrder::dmy, inr) },
        { "OFX", BankImport::ofx(Fixtures::bankOFX(kRows), inr) },
        { "QIF", BankImport::qif(Fixtures::bankQIF(kRows), DateOrder::mdy, inr) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(str(c.parsed.format), c.format);
        EXPECT_EQ(c.parsed.skipped, 0);
        ASSERT_EQ(c.parsed.transactions.size(), kRows.size());
        for (qsizetype i = 0; i < kRows.size(); ++i) {
            const BankTransaction& t = c.parsed.transactions[i];
            EXPECT_EQ(t.date, kRows[i].day);
            EXPECT_EQ(str(t.text), str(kRows[i].narration));
            EXPECT_EQ(t.amount, kRows[i].amount);
        }
    }
    // The CSV also carries its references and running balance.
    const BankImport::Parsed csv = BankImport::csv(Fixtures::bankCSV(kRows), DateOrder::dmy, inr);
    EXPECT_EQ(str(csv.transactions[0].reference), "REF51209");
    // In hundredths: 50,000,000 - 151,200 + 1,000,000 - 99,900 = 50,748,900.
    EXPECT_EQ(csv.transactions[2].balance, 50'748'900);
}

} // namespace
