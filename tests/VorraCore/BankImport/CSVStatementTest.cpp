/*
 * Feeds CSV text to the statement reader and checks the lines, the count of skipped rows and the
 * errors that come out. Whole sample files show that complete exports are read, and short inline
 * texts then isolate one rule each. These follow the path of the data: finding the header row,
 * giving its titles their roles, and working out each row's date, amount, sign and balance. A row
 * that cannot be read is counted and passed over, while a text without a usable header is an
 * error.
 */
#include "BankImport/BankImport.h"
#include "StatementTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The default order is day first. It does not affect the dates in the inline texts that begin with
// the year, so those tests leave it out.
BankImport::Parsed readCSV(const QString& text, DateOrder order = DateOrder::dmy)
{
    return BankImport::csv(text, order, Currency::inr());
}

// Signed minor units, so 450.00 paid out in rupees is -45000. Skipped rows leave no gap in the
// list, and a test that expects some checks their count separately.
std::vector<qint64> amounts(const BankImport::Parsed& parsed)
{
    std::vector<qint64> result;
    for (const BankTransaction& line : parsed.transactions)
        result.push_back(line.amount);
    return result;
}

} // namespace

// Exports shaped like those of several banks, each read whole.
TEST(CSVStatement, ReadsBankExports)
{
    // skipped counts the rows of the file that gave no transaction. Each expected line lists date,
    // amount, text, reference and balance after it.
    struct Case {
        const char* file;
        DateOrder order;
        const char* format;
        qint64 skipped;
        std::vector<ExpectedLine> lines;
    };
    // Amounts and balances can be checked against each other: in the first file 4875000 plus
    // 5900000 gives 10775000. That file also ends in two card payments that differ only in
    // balance. Both are expected, as the reader reports what the file says and duplicates are
    // dealt with when lines are added to the books.
    const Case cases[] = {
        { "hdfc-preamble-debit-credit.csv", DateOrder::dmy, "CSV", 3,
            {
                { "2024-04-01", -125000, u"UPI-BRIGHT PAPER CO-brightpaper@okhdfc-HDFC0000123-409112345678-Stationery",
                    u"0000409112345678", 4875000 },
                { "2024-04-02", 5900000, u"NEFT CR-ICIC0000104-ACME DESIGN LLP-INV-2024-017", u"CITIN24041212345",
                    10775000 },
                { "2024-04-05", -45000, u"POS 441234XXXXXX5678 CAFE COFFEE DAY", u"000000000001", 10730000 },
                { "2024-04-05", -45000, u"POS 441234XXXXXX5678 CAFE COFFEE DAY", u"000000000001", 10685000 },
            } },
        { "sbi-dr-cr-suffix.csv", DateOrder::dmy, "CSV", 1,
            {
                { "2024-04-01", -12000, u"TO TRANSFER-UPI/DR/409187654321/METRO RAIL/YESB/metro@ybl/Payment",
                    u"TRANSFER TO 4897691162093", 2488000 },
                { "2024-04-03", 1180000, u"BY TRANSFER-NEFT*HDFC0000001*N093240512*NORTHWIND TRADERS",
                    u"TRANSFER FROM 3199412044303", 3668000 },
                { "2024-04-04", -200000, u"ATM WDL-ATM CASH 1234 MG ROAD", u"", 3468000 },
            } },
        { "icici-withdrawal-deposit.csv", DateOrder::dmy, "CSV", 1,
            {
                { "2024-03-15", -118000, u"UPI/407512345678/Zoom Video/zoom@icici/Subscription", u"-", 5282000 },
                { "2024-03-16", 2500000, u"MMT/IMPS/407612345678/Freelance fee/R SHARMA/HDFC0000001", u"-", 7782000 },
            } },
        { "uk-paid-in-paid-out.csv", DateOrder::dmy, "CSV", 0,
            {
                { "2024-03-15", -4218, u"TESCO STORES 2231", u"", 195782 },
                { "2024-03-18", 150000, u"ACME LTD INVOICE 42", u"", 345782 },
                { "2024-03-20", -6100, u"BRITISH GAS", u"", 339682 },
            } },
        { "us-signed-amount-mdy.csv", DateOrder::mdy, "CSV", 0,
            {
                { "2024-03-05", -4599, u"STAPLES #1234, BOSTON MA", u"", 195401 },
                { "2024-03-08", 250000, u"ACME CORP PAYROLL", u"", 445401 },
                { "2024-03-12", -30000, u"ONLINE TRANSFER TO SAVINGS", u"", 415401 },
            } },
        { "eu-semicolon-decimal-comma.csv", DateOrder::dmy, "CSV", 0,
            {
                { "2024-03-05", -4500, u"SEPA Lastschrift Telekom", u"", 195500 },
                { "2024-03-07", 123450, u"Gutschrift Kunde Invoice 7", u"", 318950 },
            } },
        { "gridform.csv", DateOrder::dmy, "Gridform CSV", 0,
            {
                { "2024-04-01", -2500000, u"Office rent April", u"RENT0424", 7500000 },
                { "2024-04-03", 1180000, u"Client payment", u"UTR123", 8680000 },
            } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file);
        const BankImport::Parsed parsed = readCSV(statementText(row.file), row.order);
        EXPECT_EQ(parsed.format.toStdString(), row.format);
        EXPECT_EQ(parsed.skipped, row.skipped);
        EXPECT_EQ(describeLines(parsed.transactions), describeExpectedLines(row.lines));
        // The reader fills in only what the file says. Account, links and the ignored mark must
        // still be unset; an optional that holds a value counts as true here, so a single one is
        // enough to fail.
        for (const BankTransaction& line : parsed.transactions) {
            EXPECT_TRUE(line.source.isEmpty());
            EXPECT_FALSE(line.accountID || line.expenseID || line.invoiceID || line.paymentID || line.ignored);
        }
    }
}

TEST(CSVStatement, GridformColumnsGiveCategoryAndCounterparty)
{
    const BankImport::Parsed parsed = readCSV(statementText("gridform.csv"));
    ASSERT_EQ(parsed.transactions.size(), 2);
    EXPECT_EQ(parsed.transactions[0].categoryHint, u"Rent"_s);
    EXPECT_EQ(parsed.transactions[0].counterparty, u"Skyline Estates"_s);
    // A row without a category gives no value, which is not the same as an empty text.
    EXPECT_EQ(parsed.transactions[1].categoryHint, std::nullopt);
    EXPECT_EQ(parsed.transactions[1].counterparty, u"Northwind Traders"_s);

    // «payee name» stands in for «counterparty».
    const BankImport::Parsed payee = readCSV(u"Date,Amount,Payee Name\n2024-03-05,-10,Metro\n"_s);
    EXPECT_EQ(payee.transactions.at(0).counterparty, u"Metro"_s);
}

// "dr" and "cr" name a column only as whole words of its title, so a Description column is never
// read as the credit column.
TEST(CSVStatement, DrAndCrAreWholeWordsOfATitle)
{
    // "Description" has the letters "cr" inside it. Taken for the credit column, it would offer
    // the 4012 in the first text as an amount.
    const BankImport::Parsed plain = readCSV(u"Date,Description,Amount\n"
                                             "2024-03-05,UPI 4012 cafe,-450\n"
                                             "2024-03-06,Refund,120.00\n"_s);
    EXPECT_EQ(amounts(plain), (std::vector<qint64> { -45000, 12000 }));

    // «Dr/Cr» is the debit, the credit and the type column at once; an indicator reads as no amount,
    // so the Amount column gives the number and the indicator its sign.
    const BankImport::Parsed indicator = readCSV(u"Date,Description,Amount,Dr/Cr\n"
                                                 "2024-03-05,UPI 4012 cafe,450.00,Dr\n"
                                                 "2024-03-06,Salary,\"50,000.00\",Cr\n"
                                                 "2024-03-07,Address change fee,10.00,DR\n"_s);
    // The numbers in the file have no sign. Dr turns 450.00 into -45000 and Cr leaves 50,000.00 at
    // 5000000, in capitals or not.
    EXPECT_EQ(amounts(indicator), (std::vector<qint64> { -45000, 5000000, -1000 }));

    // «Cr» alone, and «dr» after other words, still name their columns.
    const BankImport::Parsed separate = readCSV(u"Date,Narration,Amount Dr,Amount Cr\n"
                                                "2024-03-05,Cafe,450,\n"
                                                "2024-03-06,Salary,,900\n"_s);
    // Here the two titles name real amount columns, so the column a number stands in gives its
    // sign: 450 under Dr is money out, 900 under Cr is money in.
    EXPECT_EQ(amounts(separate), (std::vector<qint64> { -45000, 90000 }));
    // A title holding "dr" inside a word does not make a header row.
    EXPECT_EQ(failureOf([] { readCSV(u"Date,Address\n2024-03-05,12 Park Road\n"_s); }),
        u"Vorra couldn\u2019t find the date and amount column. Check the file has a header row."_s);
}

TEST(CSVStatement, TypeColumnGivesTheSign)
{
    // A type the reader knows overrules the sign of the number, so -100 with "deposit" becomes
    // 10000. An empty or unknown type leaves the number as written: -100 stays negative, 100 with
    // "transfer" stays positive, and (100) is negative because of its brackets.
    const BankImport::Parsed parsed = readCSV(u"Date,Details,Amount,Type\n"
                                              "2024-03-01,a,100,CR\n"
                                              "2024-03-02,b,100,Dr\n"
                                              "2024-03-03,c,100,debit\n"
                                              "2024-03-04,d,100,withdrawal\n"
                                              "2024-03-05,e,-100,deposit\n"
                                              "2024-03-06,f,-100,\n"
                                              "2024-03-07,g,100,transfer\n"
                                              "2024-03-08,h,(100),other\n"_s);
    EXPECT_EQ(amounts(parsed), (std::vector<qint64> { 10000, -10000, -10000, -10000, 10000, -10000, 10000, -10000 }));
}

// An indicator column gives the sign under any of its titles, with letters or words in its cells.
TEST(CSVStatement, IndicatorColumnGivesTheSign)
{
    // The last row has a sign that disagrees with its indicator: -7 marked Cr must come out as
    // 700.
    const QString rows = u"05/03/2024,Cafe,33.50,D\n"
                         "06/03/2024,Refund,12.00,C\n"
                         "07/03/2024,Cash,5,Dr\n"
                         "08/03/2024,Salary,-7,Cr\n"_s;
    // The two letters may come in either order and in any case, and another word may follow them.
    for (const QString& title : { u"Dr/Cr"_s, u"D/C"_s, u"c/d"_s, u"D/C Flag"_s, u"Cr/Dr"_s }) {
        const BankImport::Parsed parsed = readCSV(u"Date,Description,Amount,"_s + title + u'\n' + rows);
        EXPECT_EQ(amounts(parsed), (std::vector<qint64> { -3350, 1200, -500, 700 })) << title.toStdString();
    }
    // Inside a word, «d/c» names nothing: the amounts keep their own signs.
    const BankImport::Parsed card = readCSV(u"Date,Description,Amount,ID/Card\n"_s + rows);
    // The same rows with no indicator column recognised: 33.50 marked D stays positive, and -7
    // marked Cr stays negative.
    EXPECT_EQ(amounts(card), (std::vector<qint64> { 3350, 1200, 500, -700 }));
}

// A statement saved from a spreadsheet that wrote its amounts in scientific notation.
TEST(CSVStatement, AmountsInENotationAreReadByTheirValue)
{
    // The first amount is 1500.00 and so 150000 in minor units; dropping the exponent would leave
    // 1.50. Capital and small e, with and without a plus sign, stand beside plain numbers in the
    // same column.
    const BankImport::Parsed parsed = readCSV(u"Date,Description,Amount,Balance\n"
                                              "2024-03-01,Client payment,1.5E+03,1.5E+03\n"
                                              "2024-03-02,Rent,-1.5E+04,-1.35E+04\n"
                                              "2024-03-03,Refund,2.5e3,-1.1e4\n"
                                              "2024-03-04,Coffee,-250,-11250\n"_s);
    EXPECT_EQ(amounts(parsed), (std::vector<qint64> { 150'000, -1'500'000, 250'000, -25'000 }));
    // Balances are read in the same way as amounts: -1.35E+04 is -13500.00.
    EXPECT_EQ(parsed.transactions[1].balance, -1'350'000);
    EXPECT_EQ(parsed.transactions[2].balance, -1'100'000);
}

TEST(CSVStatement, DebitAndCreditColumnsDecideTheDirection)
{
    // The amount of a row is its credit less its debit, each taken without its sign. A debit of
    // -200 is therefore still 200 going out, and row g, with 50 out and 80 in, comes to 3000.
    const BankImport::Parsed parsed
        = readCSV(u"Txn Date,Narration,Chq/Ref No,Withdrawal Amt,Deposit Amt,Closing Balance\n"
                  "01/03/2024,a,R1,\"1,250.00\",,100\n"
                  "02/03/2024,b,R2,,\"5,000.00\",200\n"
                  "03/03/2024,c,R3,-200,,300\n"
                  "04/03/2024,d,R4,,,400\n"
                  "05/03/2024,e,R5,100,100,500\n"
                  "06/03/2024,f,R6,0.00,0.00,600\n"
                  "07/03/2024,g,R7,50,80,abc\n"_s);
    EXPECT_EQ(amounts(parsed), (std::vector<qint64> { -125000, 500000, -20000, 3000 }));
    // Row d has no amount, e cancels out at 100 against 100, and f is zero on both sides. None of
    // them moves money.
    EXPECT_EQ(parsed.skipped, 3);
    EXPECT_EQ(parsed.transactions[0].reference, u"R1"_s);
    EXPECT_EQ(parsed.transactions[0].balance, 10000);
    // This is row g, whose balance is "abc". An unreadable balance is left empty and does not cost
    // the row.
    EXPECT_EQ(parsed.transactions[3].balance, std::nullopt);
}

TEST(CSVStatement, FindsTitlesInAnyCaseAndSpacing)
{
    // Underscores, capitals and surrounding spaces do not matter in a title. The transaction date
    // is preferred to the value date, so the result is the 5th and not the 9th.
    const BankImport::Parsed parsed = readCSV(u"TXN_DATE, Amount ,Value Date\n2024-03-05,-10,2024-03-09\n"_s);
    ASSERT_EQ(parsed.transactions.size(), 1);
    EXPECT_EQ(parsed.transactions[0].date, Day(2024, 3, 5));

    // A value date is used when it is the only date.
    const BankImport::Parsed valueDate = readCSV(u"Value Date,Amount\n2024-03-09,-10\n"_s);
    EXPECT_EQ(valueDate.transactions.at(0).date, Day(2024, 3, 9));

    // Among debit synonyms, the earlier name wins over a title further left.
    const BankImport::Parsed debit = readCSV(u"Date,Paid Out,Debit\n2024-03-05,1,2\n"_s);
    // Both titles can name the debit column, but only one is used: the 2 under Debit gives -200,
    // and the 1 under Paid Out is not added.
    EXPECT_EQ(amounts(debit), (std::vector<qint64> { -200 }));
}

// Once a row has qualified as the header, the search does not go on to look for a better one. The
// second column then counts as credit for all rows below, which turns "50,000" into 5000000 and
// -450 into 45000.
TEST(CSVStatement, TheFirstQualifyingRowIsTheHeader)
{
    // A preamble line with a date title and a credit title wins over the real header below it.
    const BankImport::Parsed parsed = readCSV(u"Statement date,Credit limit\n"
                                              "2024-03-31,\"50,000\"\n"
                                              "Date,Description,Amount\n"
                                              "2024-03-05,-450,Cafe\n"_s);
    // Read with the preamble's columns: the header below is a row without a date, and the sign
    // written in the credit column does not count.
    EXPECT_EQ(amounts(parsed), (std::vector<qint64> { 5000000, 45000 }));
    EXPECT_EQ(parsed.skipped, 1);
}

TEST(CSVStatement, SkipsRowsItCannotRead)
{
    // Each of the first six rows fails for a different reason: missing columns, an empty or
    // unreadable date, an empty or unreadable amount, and an amount of zero. One bad row must not
    // stop the rows after it.
    const BankImport::Parsed parsed = readCSV(u"Date,Description,Amount,Balance\n"
                                              "2024-03-05,short row\n"
                                              ",no date,10\n"
                                              "someday,bad date,10\n"
                                              "2024-03-06,no amount,\n"
                                              "2024-03-07,bad amount,abc\n"
                                              "2024-03-08,zero,0.00\n"
                                              "2024-03-09,kept,10,\n"_s);
    EXPECT_EQ(amounts(parsed), (std::vector<qint64> { 1000 }));
    EXPECT_EQ(parsed.skipped, 6);
    // The kept row ends in a comma, so its balance cell is there but empty. That gives no balance,
    // not a balance of zero.
    EXPECT_EQ(parsed.transactions[0].balance, std::nullopt);

    // A header with no rows is a valid statement without transactions, and the header itself is
    // not counted as skipped.
    const BankImport::Parsed headerOnly = readCSV(u"Date,Description,Amount\r\n"_s);
    EXPECT_TRUE(headerOnly.transactions.isEmpty());
    EXPECT_EQ(headerOnly.skipped, 0);
}

TEST(CSVStatement, MissingHeaderOrColumnsAreErrors)
{
    // The message shows how far the reader got. "date and amount" means no row qualified as a
    // header; "amount" alone means a row did, but none of its columns could then be used for the
    // amount.
    const std::pair<QString, QString> cases[] = {
        { u""_s, u"date and amount"_s },
        { u"\r\n\r\n"_s, u"date and amount"_s },
        { u"Description,Amount\nCafe,-10\n"_s, u"date and amount"_s },
        { u"Date,Description\n2024-03-05,Cafe\n"_s, u"date and amount"_s },
        // «debit credit» holds both words, so each role's exclude word rules it out.
        { u"Date,Debit Credit\n2024-03-05,10\n"_s, u"amount"_s },
        { u"Date,Debit/Credit,Narration\n2024-03-05,D,Cafe\n"_s, u"amount"_s },
    };
    for (const auto& [text, name] : cases) {
        // The lambda captures this plain reference because a structured binding cannot be captured
        // before C++20, and some compilers refuse it even then.
        const QString& input = text;
        EXPECT_EQ(failureOf([&] { readCSV(input); }),
            u"Vorra couldn\u2019t find the "_s + name + u" column. Check the file has a header row."_s)
            << text.toStdString();
    }
}

TEST(CSVStatement, GridformHeaderNeedsItsOrder)
{
    // The header alone decides the format, with no rows needed. The second text has the same
    // titles with two of them swapped, and is read as an ordinary CSV file.
    EXPECT_EQ(readCSV(u"Date,Value Date,Description,Reference,Debit,Credit,Balance\n"_s).format, u"Gridform CSV"_s);
    EXPECT_EQ(readCSV(u"Date,Description,Value Date,Reference,Debit,Credit,Balance\n"_s).format, u"CSV"_s);
}

// Amounts are read in the home currency's minor units.
TEST(CSVStatement, ReadsAmountsInTheHomeCurrency)
{
    // The comma only groups thousands, so "1,250" is one thousand two hundred and fifty in each
    // currency. What changes is the number of minor digits.
    const QString text = u"Date,Description,Amount,Balance\n2024-03-05,Cafe,\"1,250\",\"12.345\"\n"_s;
    const BankImport::Parsed yen = BankImport::csv(text, DateOrder::dmy, Currency::of(u"JPY"_s));
    // The yen has no minor unit, so 1,250 stays 1250. Multiplying by 100 regardless of currency
    // would be wrong here.
    EXPECT_EQ(yen.transactions.at(0).amount, 1250);
    const BankImport::Parsed dinar = BankImport::csv(
        u"Date,Description,Amount\n2024-03-05,Cafe,12.345\n"_s, DateOrder::dmy, Currency::of(u"KWD"_s));
    // The Kuwaiti dinar has three decimal places, so 12.345 is 12345 with nothing rounded off.
    EXPECT_EQ(dinar.transactions.at(0).amount, 12345);
    // In rupees, with two decimal places, the same "1,250" becomes 125000.
    EXPECT_EQ(readCSV(u"Date,Description,Amount\n2024-03-05,Cafe,\"1,250\"\n"_s).transactions.at(0).amount, 125000);
}
