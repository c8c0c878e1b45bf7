/*
 * Checks the sample library that Fixtures::demoLibrary builds around a given day against tables of
 * expected values. Dates are compared as distances from that day, so the document table holds for
 * several days, and amounts are whole minor units of the record's currency. The tables refer to
 * clients, documents and expenses by stored position, so inserting or reordering sample records
 * shifts the indexes in several tests at once. Links between records are followed by id: bank
 * lines to expenses and payments, credit notes and estimates to invoices. The last test builds the
 * library twice and sends it through its JSON form.
 */
#include "Fixtures/SampleBooks.h"
#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Fixtures/TestReceipts.h"
#include "Models/LibraryJSON.h"
#include "Tax/GSTIN.h"
#include "support/TestValues.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The days from `day` back to `today`: 3 for three days before today.
qint64 daysAgo(const Day& day, const Day& today)
{
    // Positive for a day in the past, zero for today and negative for a day to come.
    return day.daysUntil(today);
}

// Gives an empty string when no client is found, so a table row can state "no client" as "".
QString clientName(const Library& library, const std::optional<QUuid>& id)
{
    const std::optional<Client> client = library.client(id);
    return client ? client->name : QString();
}

// Like clientName, an id that leads to no category gives an empty string, which then fails against
// the expected name.
QString categoryName(const Library& library, const std::optional<QUuid>& id)
{
    const std::optional<Category> category = library.category(id);
    return category ? category->name : QString();
}

TEST(SampleBooks, GSTINsAreValidAndAsPrinted)
{
    // A GSTIN has 15 characters: two digits of state code, the ten of the PAN, an entity
    // character, a Z and a check character. In 27AAAPL1234C1ZE the state is 27, the PAN is
    // AAAPL1234C and the check character is E.
    const struct {
        const QString& value;
        const char* expected;
    } cases[] = {
        { Fixtures::businessGSTIN(), "27AAAPL1234C1ZE" },
        { Fixtures::monsoonGSTIN(), "27AABCM5678D1ZD" },
        { Fixtures::saffronGSTIN(), "29AACCS9012E1ZG" },
        { Fixtures::vendorGSTIN(), "27AADCW3456F1Z9" },
        { Fixtures::vendorOtherStateGSTIN(), "07AAECA7890G1ZG" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(str(c.value), c.expected);
        // validate returns a value when something is wrong, so an empty result means the GSTIN is
        // valid.
        EXPECT_FALSE(GSTIN::validate(c.value).has_value()) << c.expected;
        // The check character is worked out from the first 14 characters and must equal the 15th.
        EXPECT_EQ(GSTIN::checkCharacter(QStringView(c.value).first(14)), c.value.back()) << c.expected;
    }

    // Every GSTIN anywhere in the books is valid, and the vendors' are the ones printed.
    const Library library = Fixtures::demoLibrary(kToday);
    // A set, because the same vendor appears in many expenses and again in the recurring
    // templates. Expenses without a tax ID are skipped; an empty string would otherwise count as
    // one more GSTIN.
    QSet<QString> vendorGSTINs;
    for (const Expense& e : library.expenses) {
        if (!e.vendorTaxID.isEmpty())
            vendorGSTINs.insert(e.vendorTaxID);
    }
    for (const RecurringExpense& r : library.recurring) {
        if (!r.template_.vendorTaxID.isEmpty())
            vendorGSTINs.insert(r.template_.vendorTaxID);
    }
    // Sets are compared as a whole, so a vendor GSTIN added to the samples has to be added here
    // too, and one dropped from them has to go.
    const QSet<QString> expected = { Fixtures::vendorGSTIN(), Fixtures::vendorOtherStateGSTIN(), u"27AABCB1111H1ZC"_s,
        u"29AAECL2222J1ZK"_s, u"29AACCG3333K1ZJ"_s, u"27AAFFM4444L1Z0"_s, u"27AAACA5555M1ZF"_s, u"27AAGCD6012Q1ZC"_s,
        u"27AAHFN7123R1ZN"_s, u"27AAJCP8234S1ZH"_s, u"07AAKCA9345T1ZP"_s };
    EXPECT_EQ(vendorGSTINs, expected);
    QStringList all = vendorGSTINs.values();
    // Clients 0 and 1 are the registered Indian ones. The German client has a tax ID as well, but
    // it is not a GSTIN and would fail the check.
    all << library.business.taxID << library.clients[0].taxID << library.clients[1].taxID;
    for (const Document& d : library.documents) {
        // The seller's details on a document are optional, so documents without them add nothing.
        if (d.seller)
            all << d.seller->taxID;
    }
    for (const QString& gstin : all)
        EXPECT_TRUE(GSTIN::isValid(gstin)) << str(gstin);
}

// A GSTIN is one business's: no two sample vendors share one, and a vendor or receipt that names
// its place has a GSTIN of that place's state.
TEST(SampleBooks, EachVendorHasAGSTINOfItsOwnAndOfItsPlace)
{
    const Library library = Fixtures::demoLibrary(kToday);
    // Maps each GSTIN to the names of the vendors that use it. Repeated bills from one vendor
    // collapse into one name, so a set larger than one means that a GSTIN is shared.
    QHash<QString, QSet<QString>> vendorsOf;
    for (const Expense& e : library.expenses) {
        if (!e.vendorTaxID.isEmpty())
            vendorsOf[e.vendorTaxID].insert(e.vendor);
    }
    for (const RecurringExpense& r : library.recurring) {
        if (!r.template_.vendorTaxID.isEmpty())
            vendorsOf[r.template_.vendorTaxID].insert(r.template_.vendor);
    }
    for (auto it = vendorsOf.cbegin(); it != vendorsOf.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << str(it.key()) << ": " << str(QStringList(it.value().values()).join(u", "));

    // Pairs a place name with the state code a GSTIN from there starts with. The first place found
    // in the text decides.
    const QList<std::pair<QString, QString>> places = { { u"Mumbai"_s, u"27"_s }, { u"Andheri"_s, u"27"_s },
        { u"Lower Parel"_s, u"27"_s }, { u"BKC"_s, u"27"_s }, { u"Bengaluru"_s, u"29"_s }, { u"Delhi"_s, u"07"_s } };
    // No known place gives no state. Vendors without a place in their name are then passed over,
    // whereas the two receipts must name one.
    const auto stateOfPlace = [&](const QString& text) -> std::optional<QString> {
        for (const auto& [place, state] : places) {
            if (text.contains(place))
                return state;
        }
        return std::nullopt;
    };
    for (auto it = vendorsOf.cbegin(); it != vendorsOf.cend(); ++it) {
        // A key comes into the map together with its first vendor, so the set is never empty here.
        const QString vendor = *it.value().cbegin();
        if (const std::optional<QString> state = stateOfPlace(vendor)) {
            EXPECT_EQ(GSTIN::stateCode(it.key()), state) << str(vendor);
        }
    }
    for (const Fixtures::ReceiptSpec* receipt : { &Fixtures::cafeReceipt(), &Fixtures::hardwareReceipt() }) {
        // Relies on the layout of the receipts: the second line is the address, and the third ends
        // with the GSTIN, whose 15 characters are cut from the right.
        const QString address = receipt->lines.at(1).text;
        const std::optional<QString> state = stateOfPlace(address);
        ASSERT_TRUE(state.has_value()) << str(address);
        const QString gstinLine = receipt->lines.at(2).text;
        EXPECT_EQ(GSTIN::stateCode(gstinLine.right(15)), state) << str(address) << ", " << str(gstinLine);
    }
}

TEST(SampleBooks, IdentitiesClientsCatalogueAndProjects)
{
    const Library library = Fixtures::demoLibrary(kToday);
    const Business& b = library.business;
    EXPECT_TRUE(library.onboarded);
    EXPECT_EQ(str(b.name), "Lotus & Line Studio");
    EXPECT_EQ(str(b.address), "4th floor, Old Mill Compound Lane\nLower Parel, Mumbai 400013");
    // The state is stored on its own but has to agree with the GSTIN. If the two drifted apart,
    // tax would be split for one state and printed with the number of another.
    EXPECT_EQ(b.stateCode, GSTIN::stateCode(b.taxID));
    EXPECT_EQ(b.regime, TaxRegime::gstIndia);
    EXPECT_EQ(str(b.pan), "AAAPL1234C");
    EXPECT_EQ(str(b.homeCurrency), "INR");
    EXPECT_EQ(str(b.footer), "Thank you for working with us.");
    EXPECT_EQ(str(b.bank.accountName), str(b.name));
    EXPECT_EQ(str(b.bank.ifsc), "EXMP0000123");
    EXPECT_FALSE(b.logoFile.has_value());
    EXPECT_EQ(b.mileageRateMinor, 1000);
    // Made-up contact details only, under the reserved test domain.
    for (const QString& address : { b.email, b.website })
        EXPECT_TRUE(address.endsWith(u".example")) << str(address);

    // A new library's categories, series and account stay as they are.
    const Library fresh;
    // Compared with a freshly made library instead of a fixed number, so a change to the default
    // categories does not break this test.
    EXPECT_EQ(library.categories.size(), fresh.categories.size());
    EXPECT_EQ(library.series.size(), 3);
    ASSERT_EQ(library.accounts.size(), 1);
    EXPECT_EQ(str(library.accounts[0].name), "Current account");

    ASSERT_EQ(library.rates.size(), 3);
    const struct {
        const char* code;
        // Rupees for one unit of the currency, times a million: 84'120'000 is 84.12 rupees to the
        // dollar.
        qint64 micros;
        qint64 daysAgo;
    } rates[] = { { "USD", 84'120'000, 3 }, { "EUR", 91'450'000, 3 }, { "GBP", 108'300'000, 10 } };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(str(library.rates[i].currency), rates[i].code);
        EXPECT_EQ(library.rates[i].rateMicros, rates[i].micros);
        EXPECT_EQ(daysAgo(library.rates[i].updated, kToday), rates[i].daysAgo);
    }

    const struct {
        const char* name;
        // Foreign clients have no Indian state, so the optional is empty for them.
        std::optional<QString> state;
        const char* country;
        // Stands for having a tax ID; the ID itself is not compared here.
        bool registered;
        const char* currency;
    } clients[] = {
        { "Monsoon Tea Co.", u"27"_s, "IN", true, "INR" },
        { "Saffron Labs Pvt Ltd", u"29"_s, "IN", true, "INR" },
        { "Harbor & Pine LLC", std::nullopt, "US", false, "USD" },
        { "Kavya Shetty", u"27"_s, "IN", false, "INR" },
        { "Kestrel Studio GmbH", std::nullopt, "DE", true, "EUR" },
    };
    // Fatal on purpose: the loop below indexes the list, and a shorter one would be read past its
    // end.
    ASSERT_EQ(library.clients.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const Client& c = library.clients[i];
        EXPECT_EQ(str(c.name), clients[i].name);
        EXPECT_EQ(c.stateCode, clients[i].state) << clients[i].name;
        EXPECT_EQ(str(c.country), clients[i].country);
        EXPECT_EQ(!c.taxID.isEmpty(), clients[i].registered) << clients[i].name;
        EXPECT_EQ(str(c.currency), clients[i].currency);
        EXPECT_FALSE(c.dueDays.has_value());
        EXPECT_TRUE(c.email.endsWith(u".example")) << str(c.email);
    }

    ASSERT_EQ(library.items.size(), 4);
    EXPECT_EQ(str(library.items[0].name), "Brand identity system");
    // 12'000'000 paise are 120,000 rupees, the taxable value of the first invoice in the table
    // below.
    EXPECT_EQ(library.items[0].priceMinor, 12'000'000);
    EXPECT_EQ(str(library.items[1].unit), "hrs");
    EXPECT_EQ(library.items[3].priceMinor, 7'500'000);
    ASSERT_EQ(library.projects.size(), 2);
    EXPECT_EQ(str(library.projects[0].name), "Monsoon packaging refresh");
    EXPECT_EQ(library.projects[0].clientID, library.clients[0].id);
    EXPECT_EQ(library.projects[1].clientID, library.clients[1].id);
}

// One expected document. The total is the taxable value plus the tax: for I1, 12'000'000 +
// 1'080'000 + 1'080'000 = 14'160'000. Clients in the business's own state 27 have the tax halved
// over the first two fields of the split, the client in state 29 has it whole in the third, and
// foreign clients have none.
struct DocumentRow {
    const char* name;
    DocKind kind;
    // Position in library.clients, from 0.
    int client;
    qint64 issued; // days before today
    // Counts the other way from the field above, so I1, issued 170 days ago and due 155 days ago,
    // has 170 and -155: a term of 15 days. The estimates run for 30 days, and the credit note is
    // due on its own day.
    qint64 due; // days after today (negative: before)
    const char* currency;
    qint64 rateMicros;
    qint64 taxable;
    TaxSplit tax;
    qint64 total;
    DocStatus status;
    // What is still owed after payments and credit notes. I6 has a total of 14'307'500 and the
    // credit note takes off 1'180'000, which leaves 13'127'500. Drafts, void invoices, estimates
    // and the credit note itself show 0.
    qint64 balance;
};

// The documents in stored order, amounts in minor units of each document's currency.
const DocumentRow kDocuments[] = {
    { "I1", DocKind::invoice, 0, 170, -155, "INR", 1'000'000, 12'000'000, { 1'080'000, 1'080'000, 0, 0 }, 14'160'000,
        DocStatus::paid, 0 },
    { "I2", DocKind::invoice, 1, 140, -125, "INR", 1'000'000, 19'600'000, { 0, 0, 3'528'000, 0 }, 23'128'000,
        DocStatus::paid, 0 },
    { "I3", DocKind::invoice, 2, 118, -103, "USD", 84'120'000, 180'000, {}, 180'000, DocStatus::paid, 0 },
    { "I4", DocKind::invoice, 0, 90, -75, "INR", 1'000'000, 7'500'000, { 675'000, 675'000, 0, 0 }, 8'850'000,
        DocStatus::paid, 0 },
    { "I5", DocKind::invoice, 3, 75, -60, "INR", 1'000'000, 1'800'000, { 162'000, 162'000, 0, 0 }, 2'124'000,
        DocStatus::paid, 0 },
    { "I6", DocKind::invoice, 1, 52, -37, "INR", 1'000'000, 12'125'000, { 0, 0, 2'182'500, 0 }, 14'307'500,
        DocStatus::overdue, 13'127'500 },
    { "I7", DocKind::invoice, 4, 40, -25, "EUR", 91'450'000, 195'000, {}, 195'000, DocStatus::paid, 0 },
    { "I8", DocKind::invoice, 0, 31, -16, "INR", 1'000'000, 7'500'000, { 675'000, 675'000, 0, 0 }, 8'850'000,
        DocStatus::paid, 0 },
    { "I9", DocKind::invoice, 1, 12, 3, "INR", 1'000'000, 5'500'000, { 0, 0, 990'000, 0 }, 6'490'000, DocStatus::sent,
        6'490'000 },
    { "I10", DocKind::invoice, 0, 2, 13, "INR", 1'000'000, 7'500'000, { 675'000, 675'000, 0, 0 }, 8'850'000,
        DocStatus::sent, 8'850'000 },
    { "I11", DocKind::invoice, 3, 0, 15, "INR", 1'000'000, 950'000, { 85'500, 85'500, 0, 0 }, 1'121'000,
        DocStatus::draft, 0 },
    { "CN", DocKind::creditNote, 1, 45, -45, "INR", 1'000'000, 1'000'000, { 0, 0, 180'000, 0 }, 1'180'000,
        DocStatus::applied, 0 },
    { "I12", DocKind::invoice, 3, 60, -45, "INR", 1'000'000, 1'800'000, { 162'000, 162'000, 0, 0 }, 2'124'000,
        DocStatus::void_, 0 },
    { "E1", DocKind::estimate, 1, 6, 24, "INR", 1'000'000, 27'200'000, { 0, 0, 4'896'000, 0 }, 32'096'000,
        DocStatus::sent, 0 },
    { "E2", DocKind::estimate, 0, 100, -70, "INR", 1'000'000, 45'000'000, { 4'050'000, 4'050'000, 0, 0 }, 53'100'000,
        DocStatus::converted, 0 },
};

// The parameter is the day the library is built for, which is also the day its statuses are judged
// on.
class SampleDocuments : public testing::TestWithParam<Day> { };

// The same documents, amounts and statuses come out whatever the day.
TEST_P(SampleDocuments, AreTheTableOnAnyDay)
{
    const Day today = GetParam();
    const Library library = Fixtures::demoLibrary(today);
    // Rows and documents are paired by position, so the counts must agree before the loop starts.
    ASSERT_EQ(library.documents.size(), qsizetype(std::size(kDocuments)));
    for (qsizetype i = 0; i < library.documents.size(); ++i) {
        const DocumentRow& row = kDocuments[i];
        const Document& d = library.documents[i];
        SCOPED_TRACE(row.name);
        const DocTotals totals = DocMath::totals(d);
        EXPECT_EQ(d.kind, row.kind);
        EXPECT_EQ(d.clientID, library.clients[row.client].id);
        EXPECT_EQ(daysAgo(d.issueDate, today), row.issued);
        // Asked from today towards the due date, the reverse of daysAgo, to match the sign of the
        // table's due column.
        EXPECT_EQ(today.daysUntil(d.dueDate), row.due);
        EXPECT_EQ(str(d.currency), row.currency);
        EXPECT_EQ(d.rateMicros, row.rateMicros);
        EXPECT_EQ(totals.taxable, row.taxable);
        EXPECT_EQ(totals.tax, row.tax);
        EXPECT_EQ(totals.total, row.total);
        // Status and balance need the library as well as the document, because other documents
        // bear on them: I6's balance depends on the credit note that links to it.
        EXPECT_EQ(status(library, d, today), row.status);
        EXPECT_EQ(balance(library, d), row.balance);
        // A draft has no number yet. The void invoice keeps its own, so it counts among the
        // numbered ones.
        EXPECT_EQ(d.number.has_value(), row.status != DocStatus::draft);
        // The invoice maker marks what it issued as sent on its issue date; nothing else is sent.
        const bool sent = d.kind == DocKind::invoice && d.state != DocState::draft;
        EXPECT_EQ(d.sentOn, sent ? std::optional<Day>(d.issueDate) : std::nullopt);
        for (const Payment& p : d.payments) {
            EXPECT_EQ(p.method, PaymentMethod::bank);
            EXPECT_EQ(str(p.reference), "NEFT");
            // The payment carries no link to the bank. The bank line holds the payment's id
            // instead, as the BankLines test checks.
            EXPECT_FALSE(p.bankTxnID.has_value());
        }
    }
}

// Besides kToday: a day in autumn 2026 after the dates on the sample receipts, a day just after
// the Indian financial year turns on 1 April, and a leap day. Counting back from these crosses
// month and year ends in different places.
INSTANTIATE_TEST_SUITE_P(
    Days, SampleDocuments, testing::Values(kToday, Day(2026, 10, 20), Day(2027, 4, 2), Day(2024, 2, 29)));

TEST(SampleBooks, PaymentsCreditNoteAndLinks)
{
    const Library library = Fixtures::demoLibrary(kToday);
    // Positions follow kDocuments: 0 to 10 are I1 to I11, 11 is the credit note, 12 the void
    // invoice, and 13 and 14 the estimates.
    const auto doc = [&](int i) -> const Document& { return library.documents[i]; };
    const struct {
        int document;
        qint64 daysAgo;
        qint64 amount;
        // Tax the client kept back. It settles the invoice together with the amount received:
        // 21'168'000 + 1'960'000 = 23'128'000, the full total of I2, which therefore counts as
        // paid.
        qint64 tds;
    } payments[] = {
        { 0, 160, 14'160'000, 0 }, { 1, 118, 21'168'000, 1'960'000 }, // 10 % of the value before tax kept back
        { 2, 100, 180'000, 0 }, { 3, 80, 8'850'000, 0 }, { 4, 70, 2'124'000, 0 }, { 6, 20, 195'000, 0 },
        { 7, 18, 8'850'000, 0 }, // the balance, below the cap
    };
    // Counts the paid documents over the whole library, so a payment on a document that the table
    // leaves out is noticed.
    int withPayments = 0;
    for (const Document& d : library.documents)
        withPayments += d.payments.isEmpty() ? 0 : 1;
    EXPECT_EQ(withPayments, int(std::size(payments)));
    for (const auto& p : payments) {
        ASSERT_EQ(doc(p.document).payments.size(), 1) << p.document;
        const Payment& payment = doc(p.document).payments[0];
        EXPECT_EQ(daysAgo(payment.date, kToday), p.daysAgo);
        EXPECT_EQ(payment.amount, p.amount);
        EXPECT_EQ(payment.tds, p.tds);
    }

    const Document note = doc(11);
    // The credit note points to I6, the overdue invoice whose balance it lowers.
    EXPECT_EQ(note.linkedID, doc(5).id);
    ASSERT_EQ(note.lines.size(), 1);
    EXPECT_EQ(str(note.lines[0].name), "Scope reduced: one screen dropped");
    EXPECT_EQ(str(note.lines[0].hsn), "998314");
    EXPECT_EQ(note.lines[0].priceMinor, 1'000'000);
    // The stored state is "accepted". With the link to an invoice, the status worked out for this
    // estimate is "converted", as the document table expects; the other estimate has no link and
    // stays "sent".
    EXPECT_EQ(doc(14).state, DocState::accepted);
    EXPECT_EQ(doc(14).linkedID, doc(3).id);
    EXPECT_FALSE(doc(13).linkedID.has_value());

    // Numbers follow the order of issuing within each series and financial year.
    const struct {
        int document;
        const char* number;
    } numbers[] = {
        { 0, "INV/24-25/001" },
        { 3, "INV/24-25/004" },
        { 4, "INV/25-26/001" },
        { 9, "INV/25-26/006" },
        { 11, "CN/25-26/001" },
        { 12, "INV/25-26/007" }, // the void invoice keeps the number after the last one before it
        { 13, "EST/25-26/001" },
        { 14, "EST/24-25/001" },
    };
    // A document without a number compares as an empty string and fails, instead of reading an
    // empty optional.
    for (const auto& n : numbers)
        EXPECT_EQ(str(doc(n.document).number.value_or(QString())), n.number);
}

TEST(SampleBooks, Expenses)
{
    const Library library = Fixtures::demoLibrary(kToday);
    // 21 monthly bills come first, seven sets of three, then the 15 one-off expenses from position
    // 21.
    ASSERT_EQ(library.expenses.size(), 36);

    // Seven monthly sets of rent, subscription and broadband, 30 days apart.
    const char* const monthly[] = { "Deskwarren Coworking", "Artivex", "Linkora Broadband" };
    // Days by which each bill of a set differs from the set's base day. Set 0 has base 11, so its
    // bills are 5, 8 and 11 days old; set 6 has base 191 and gives 185, 188 and 191.
    const qint64 offsets[] = { -6, -3, 0 };
    for (int set = 0; set < 7; ++set) {
        for (int bill = 0; bill < 3; ++bill) {
            const Expense& e = library.expenses[set * 3 + bill];
            EXPECT_EQ(str(e.vendor), monthly[bill]);
            EXPECT_EQ(daysAgo(e.date, kToday), 11 + 30 * set + offsets[bill]);
        }
    }
    const Expense& subscription = library.expenses[1];
    EXPECT_EQ(subscription.amount, 6495);
    EXPECT_EQ(str(subscription.currency), "USD");
    // The rate of the bill's own time, 83.90, not the library's present 84.12. The bank lines
    // depend on it: 6495 cents at 83.90 are 544'930.5 paise, rounded to 544'931.
    EXPECT_EQ(subscription.rateMicros, 83'900'000);
    EXPECT_FALSE(subscription.claimTax);
    // The tax of 17'985 paise is odd, so the halves cannot be equal, and the second takes the
    // extra paisa.
    EXPECT_EQ(library.expenses[2].taxSplit, (TaxSplit { 8992, 8993, 0, 0 }));
    EXPECT_EQ(library.expenses[0].taxSplit, (TaxSplit { 108'000, 108'000, 0, 0 }));
    EXPECT_EQ(str(categoryName(library, library.expenses[0].categoryID)), "Rent & utilities");

    const struct {
        const char* vendor;
        qint64 daysAgo;
        qint64 amount;
        const char* category;
        // Independent of the split: the two meals carry tax in their split and still do not claim
        // it.
        bool claimTax;
        TaxSplit split;
        // The client to be charged, or "" when the expense is not billable.
        const char* billTo;
    } oneOffs[] = {
        { "Wirefold", 3, 1800, "Software & subscriptions", false, {}, "" },
        { "Cabvio", 4, 48'600, "Local transport", false, {}, "" },
        // Before 14 October 2026 the café expense falls on today.
        { "Kettlewick Lower Parel", 0, 64'000, "Meals", false, { 1524, 1524, 0, 0 }, "" },
        { "Aeronila", 9, 718'200, "Travel", true, { 0, 0, 34'200, 0 }, "Saffron Labs Pvt Ltd" },
        { "Tamarind Crest Hotel, Bengaluru", 9, 560'000, "Travel", true, { 0, 0, 60'000, 0 }, "Saffron Labs Pvt Ltd" },
        { "Voltmart", 0, 1'239'000, "Equipment", true, { 0, 0, 189'000, 0 }, "" },
        { "Nibwell Stationery", 22, 118'000, "Office & supplies", true, { 9000, 9000, 0, 0 }, "" },
        { "Promyx Ads", 27, 590'000, "Marketing", true, { 0, 0, 90'000, 0 }, "" },
        { "Bykko", 33, 21'200, "Local transport", false, {}, "" },
        { "Ledgerwise & Associates", 48, 1'180'000, "Professional fees", true, { 90'000, 90'000, 0, 0 }, "" },
        { "Gigabay Store, BKC", 61, 18'990'000, "Equipment", true, { 1'448'390, 1'448'390, 0, 0 }, "" },
        { "Dabbago", 66, 84'500, "Meals", false, { 2012, 2012, 0, 0 }, "" },
        { "Presspot", 84, 354'000, "Marketing", true, { 27'000, 27'000, 0, 0 }, "Monsoon Tea Co." },
        { "Bank charges", 101, 59'000, "Bank & payment fees", true, { 4500, 4500, 0, 0 }, "" },
        { "Drive to Monsoon Tea factory", 16, 84'000, "Mileage", false, {}, "Monsoon Tea Co." },
    };
    for (int i = 0; i < int(std::size(oneOffs)); ++i) {
        const auto& row = oneOffs[i];
        // The one-offs start after the 21 monthly bills, so row 0 is expense 21 and the last row
        // is expense 35.
        const Expense& e = library.expenses[21 + i];
        SCOPED_TRACE(row.vendor);
        EXPECT_EQ(str(e.vendor), row.vendor);
        EXPECT_EQ(daysAgo(e.date, kToday), row.daysAgo);
        EXPECT_EQ(e.amount, row.amount);
        EXPECT_EQ(str(categoryName(library, e.categoryID)), row.category);
        EXPECT_EQ(e.claimTax, row.claimTax);
        EXPECT_EQ(e.taxSplit, row.split);
        // The stored tax has to equal the sum of its parts, for example 9000 + 9000 = 18'000 for
        // the stationery.
        EXPECT_EQ(e.tax, row.split.total());
        // Tests the first character of the C string: an empty name starts with the terminating
        // zero and means not billable.
        EXPECT_EQ(e.billable, *row.billTo != 0);
        EXPECT_EQ(str(clientName(library, e.clientID)), row.billTo);
    }

    const Expense& trip = library.expenses[35];
    EXPECT_EQ(trip.kind, ExpenseKind::mileage);
    // Thousandths of the distance unit. 84'000 thousandths are 84 units, and at 1000 paise each
    // they give the trip's amount of 84'000.
    EXPECT_EQ(trip.distanceMilli, 84'000);
    EXPECT_EQ(trip.mileageRateMinor, 1000);
    EXPECT_EQ(trip.method, PaymentMethod::cash);

    // Counts over all expenses, so the two links checked below are shown to be the only ones of
    // their sort.
    int withProject = 0;
    int rebilled = 0;
    for (const Expense& e : library.expenses) {
        withProject += e.projectID ? 1 : 0;
        rebilled += e.rebilledInvoiceID ? 1 : 0;
    }
    EXPECT_EQ(withProject, 1);
    EXPECT_EQ(rebilled, 1);
    // Row 12 of the one-offs, at 21 + 12.
    const Expense& presspot = library.expenses[33];
    EXPECT_EQ(presspot.projectID, library.projects[0].id);
    EXPECT_EQ(presspot.rebilledInvoiceID, library.documents[3].id); // the July retainer
}

// Each expense takes the earlier of today and the day set for its receipt: 14 October 2026 for the
// café and 3 October for the shop. On 10 October the shop's day has passed and is used, while the
// café's has not and today stands in. This keeps the samples free of expenses dated in the future.
TEST(SampleBooks, ReceiptExpensesTakeTheReceiptsDaysOnceTheyHavePassed)
{
    const struct {
        Day today;
        Day cafe;
        Day shop;
    } cases[] = {
        { Day(2026, 10, 20), Day(2026, 10, 14), Day(2026, 10, 3) },
        { Day(2026, 10, 1), Day(2026, 10, 1), Day(2026, 10, 1) },
        { Day(2026, 10, 10), Day(2026, 10, 10), Day(2026, 10, 3) },
    };
    for (const auto& c : cases) {
        const Library library = Fixtures::demoLibrary(c.today);
        // Positions 23 and 26 are the café and the electronics shop, rows 2 and 5 of the one-offs.
        EXPECT_EQ(library.expenses[23].date, c.cafe) << str(c.today.iso());
        EXPECT_EQ(library.expenses[26].date, c.shop) << str(c.today.iso());
    }
}

TEST(SampleBooks, RecurringTemplatesAndRules)
{
    const Library library = Fixtures::demoLibrary(kToday);
    ASSERT_EQ(library.recurring.size(), 2);
    const RecurringExpense& rent = library.recurring[0];
    const RecurringExpense& subscription = library.recurring[1];
    EXPECT_EQ(str(rent.template_.vendor), "Deskwarren Coworking");
    EXPECT_EQ(rent.template_.date, kToday);
    EXPECT_EQ(rent.template_.taxSplit, (TaxSplit { 108'000, 108'000, 0, 0 }));
    // Thirty days after the latest posted rent, which is 5 days old. The subscription's latest
    // bill is 8 days old, hence its 22 days below.
    EXPECT_EQ(rent.nextDate, kToday.addingDays(25));
    // The day of the month of the next date, so it shifts with the day the library is built for.
    EXPECT_EQ(rent.anchorDay, kToday.addingDays(25).d);
    EXPECT_EQ(str(subscription.template_.vendor), "Artivex");
    // The template holds the library's present dollar rate, unlike the posted bills with their
    // older 83.90.
    EXPECT_EQ(subscription.template_.rateMicros, 84'120'000);
    EXPECT_EQ(subscription.nextDate, kToday.addingDays(22));
    for (const RecurringExpense& r : library.recurring) {
        EXPECT_EQ(r.frequency, Frequency::monthly);
        EXPECT_FALSE(r.endDate.has_value());
        EXPECT_FALSE(r.paused);
        // A template is an expense in its own right. Sharing an id with the posted bill of the
        // same vendor would make a lookup by id ambiguous.
        EXPECT_NE(r.template_.id, library.expenses[0].id);
        EXPECT_NE(r.template_.id, library.expenses[1].id);
    }

    const char* const rules[][2]
        = { { "cabvio", "Local transport" }, { "dabbago", "Meals" }, { "linkora", "Internet & phone" } };
    ASSERT_EQ(library.rules.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(str(library.rules[i].contains), rules[i][0]);
        EXPECT_EQ(str(categoryName(library, library.rules[i].categoryID)), rules[i][1]);
        EXPECT_TRUE(library.rules[i].vendor.isEmpty());
    }
}

TEST(SampleBooks, BankLines)
{
    const Library library = Fixtures::demoLibrary(kToday);
    // How a line is settled: not yet, by an expense, or by a payment on an invoice. The switch
    // below checks a different set of fields for each.
    enum Link { open, expense, payment };
    const struct {
        qint64 daysAgo;
        const char* text; // a payment's line ends with the invoice's number
        // In paise, negative for money going out. Foreign payments appear converted at the
        // invoice's rate: 195'000 euro cents at 91.45 are 17'832'750.
        qint64 amount;
        Link link;
        int invoice; // stored position of the paid invoice
    } lines[] = {
        { 1, "UPI/DR/412300998877/CABVIO INDIA/QXTB", -31'200, open, -1 },
        { 2, "POS 4521 XX12 PAYWELLO INDIA", -234'900, open, -1 },
        { 3, "IMPS CR SAFFRON LABS PVT LTD", 6'490'000, open, -1 },
        { 4, "INT.PD 01-07-26 TO 30-09-26", 128'400, open, -1 },
        { 5, "UPI/DR/DESKWARREN COWORKING", -1'416'000, expense, -1 },
        { 8, "UPI/DR/ARTIVEX", -544'931, expense, -1 },
        { 11, "UPI/DR/LINKORA BROADBAND", -117'900, expense, -1 },
        { 18, "NEFT CR MONSOON TEA CO. ", 8'850'000, payment, 7 },
        { 20, "NEFT CR KESTREL STUDIO GMBH ", 17'832'750, payment, 6 },
        { 35, "UPI/DR/DESKWARREN COWORKING", -1'416'000, expense, -1 },
        { 38, "UPI/DR/ARTIVEX", -544'931, expense, -1 },
        { 41, "UPI/DR/LINKORA BROADBAND", -117'900, expense, -1 },
        { 65, "UPI/DR/DESKWARREN COWORKING", -1'416'000, expense, -1 },
        { 68, "UPI/DR/ARTIVEX", -544'931, expense, -1 },
        { 70, "NEFT CR KAVYA SHETTY ", 2'124'000, payment, 4 },
        { 71, "UPI/DR/LINKORA BROADBAND", -117'900, expense, -1 },
        { 80, "NEFT CR MONSOON TEA CO. ", 8'850'000, payment, 3 },
        { 95, "UPI/DR/DESKWARREN COWORKING", -1'416'000, expense, -1 },
        { 98, "UPI/DR/ARTIVEX", -544'931, expense, -1 },
        { 100, "NEFT CR HARBOR & PINE LLC ", 15'141'600, payment, 2 },
        { 101, "UPI/DR/LINKORA BROADBAND", -117'900, expense, -1 },
        { 118, "NEFT CR SAFFRON LABS PVT LTD ", 21'168'000, payment, 1 },
        { 125, "UPI/DR/DESKWARREN COWORKING", -1'416'000, expense, -1 },
        { 128, "UPI/DR/ARTIVEX", -544'931, expense, -1 },
        { 160, "NEFT CR MONSOON TEA CO. ", 14'160'000, payment, 0 },
    };
    ASSERT_EQ(library.transactions.size(), qsizetype(std::size(lines)));
    // An N followed by one to nine digits. The exact digits are left open, so the test fixes the
    // form and not the value.
    const QRegularExpression reference(u"^N[0-9]{1,9}$"_s);
    // Gathers the ids of the paired expenses. Two lines that shared an expense would leave the set
    // smaller than the number of such lines.
    QSet<QUuid> linkedExpenses;
    for (int i = 0; i < int(std::size(lines)); ++i) {
        const auto& row = lines[i];
        const BankTransaction& t = library.transactions[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(daysAgo(t.date, kToday), row.daysAgo);
        EXPECT_EQ(t.amount, row.amount);
        // One check for all the optional fields that stay unset, whichever way the line is
        // settled. If it fails, the trace gives the row, counted from 1, but not the field.
        EXPECT_FALSE(t.accountID || t.balance || t.ignored || t.categoryHint || t.counterparty);
        EXPECT_TRUE(t.source.isEmpty());
        switch (row.link) {
        // The third line brings in 6'490'000, just what I9 still owes, and yet it has to stay
        // open: the sample books leave this match to be made.
        case open:
            EXPECT_EQ(str(t.text), row.text);
            EXPECT_TRUE(t.isOpen());
            EXPECT_TRUE(t.reference.isEmpty());
            break;
        case expense: {
            EXPECT_EQ(str(t.text), row.text);
            const std::optional<Expense> e = library.expense(t.expenseID);
            ASSERT_TRUE(e.has_value());
            // The link runs both ways, so the expense must name this line as well. A pairing
            // stored on one side would leave the other looking unmatched.
            EXPECT_EQ(e->bankTxnID, t.id);
            EXPECT_EQ(e->date, t.date);
            // A line is settled by an expense or by a payment, not by both.
            EXPECT_FALSE(t.invoiceID || t.paymentID);
            EXPECT_TRUE(t.reference.isEmpty());
            linkedExpenses.insert(e->id);
            break;
        }
        case payment: {
            const Document& invoice = library.documents[row.invoice];
            // The invoice's number completes the text: the line for document 0 reads "NEFT CR
            // MONSOON TEA CO. INV/24-25/001".
            EXPECT_EQ(str(t.text), row.text + str(*invoice.number));
            EXPECT_EQ(t.invoiceID, invoice.id);
            EXPECT_EQ(t.paymentID, invoice.payments[0].id);
            EXPECT_FALSE(t.expenseID.has_value());
            EXPECT_TRUE(reference.match(t.reference).hasMatch()) << str(t.reference);
            break;
        }
        }
    }
    // Exactly the first fourteen expenses are paired, each with its own line.
    EXPECT_EQ(linkedExpenses.size(), 14);
    // Fourteen expenses are four full monthly sets and the rent and subscription of the fifth.
    // That set's broadband bill, 131 days old, is older than the last bank line and has no
    // partner.
    for (qsizetype i = 0; i < library.expenses.size(); ++i)
        EXPECT_EQ(library.expenses[i].bankTxnID.has_value(), i < 14) << i;
}

TEST(SampleBooks, EveryBuildIsNewAndSurvivesTheLibraryFile)
{
    const Library first = Fixtures::demoLibrary(kToday);
    const Library second = Fixtures::demoLibrary(kToday);
    // Puts the ids of all these kinds of record into one set, so a clash between kinds, such as a
    // client and a payment with the same id, also makes the set smaller.
    const auto collect = [](const Library& library) {
        QSet<QUuid> found;
        for (const Client& c : library.clients)
            found.insert(c.id);
        for (const CatalogItem& i : library.items)
            found.insert(i.id);
        for (const Project& p : library.projects)
            found.insert(p.id);
        for (const Document& d : library.documents) {
            found.insert(d.id);
            for (const Payment& p : d.payments)
                found.insert(p.id);
        }
        for (const Expense& e : library.expenses)
            found.insert(e.id);
        for (const RecurringExpense& r : library.recurring)
            found.insert(r.id);
        for (const BankTransaction& t : library.transactions)
            found.insert(t.id);
        for (const CategoryRule& r : library.rules)
            found.insert(r.id);
        return found;
    };
    const QSet<QUuid> a = collect(first);
    EXPECT_FALSE(a.intersects(collect(second)));
    // By kind: 5 clients, 4 items, 2 projects, 15 documents, 7 payments, 36 expenses, 2 recurring,
    // 25 bank lines and 3 rules, 99 in all. Meeting this sum exactly shows that no id occurs twice
    // within one build.
    EXPECT_EQ(a.size(), 5 + 4 + 2 + 15 + 7 + 36 + 2 + 25 + 3);

    const QByteArray file = LibraryJSON::encode(first);
    // Compares the encoded bytes, not the libraries. Whatever decode dropped or changed of the
    // written data would show in the second encoding, and the output must also be the same from
    // one run to the next.
    EXPECT_EQ(LibraryJSON::encode(LibraryJSON::decode(file)), file);
}

} // namespace
