/*
 * Drives the expense actions of a real AppModel and checks what they leave in the books, the
 * selection, the toast and the receipt files on disk. A typical test builds a Library, puts it
 * into the model, acts through ExpenseActions and reads the result back from books().lib(), since
 * the Expense values it holds are copies that an update does not touch. Undo is pressed through
 * the toast, and advance() moves time on, so the moment a deleted receipt leaves its place can be
 * checked to the millisecond. Tests that touch files load the books from a folder first.
 */
#include "ExpenseTestSupport.h"

#include "AppModel/ExpenseActions.h"
#include "AppModel/ReceiptFill.h"
#include "AppModel/ReceiptIntake.h"
#include "AppModel/RemovedExpense.h"
#include "Books/Expenses.h"
#include "Books/Recurring.h"
#include "Reports/Reports.h"
#include "support/TestValues.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// A receipt file filed into the model's library folder for the expense, as the intake files it.
Attachment fileReceipt(AppModel& model, const QString& scratch, const Expense& expense)
{
    // The scratch file takes its name from the vendor, so two receipts for one vendor write the
    // same scratch file. That does no harm, as each is imported before the next is written.
    const QString source = writeFile(scratch + u"/"_s + expense.vendor + u".pdf"_s, "%PDF-1.4 receipt");
    // namedReceipts() tells the store which names are already spoken for. Without it a name whose
    // file is missing from the disk would look free, and a second receipt could take it.
    return model.books().store().importReceipt(source, expense.date, expense.vendor, model.books().namedReceipts());
}
} // namespace

// Each row makes one expense in fresh books. The expected values show where each default comes
// from: the method and the claim from the regime and the kind, the currency and the mileage rate
// from the business.
TEST_F(ModelTest, NewExpenseTakesTheDefaultsOfItsKindAndTheRegime)
{
    const struct {
        TaxRegime regime;
        bool mileage;
        // The name the built-in Mileage category is given before the expense is made. The last row
        // changes only its case to "mileage" and expects no category, so the lookup by name is
        // case-sensitive.
        QString mileageCategory;
        PaymentMethod method;
        bool claimTax;
        QString vendor;
        bool categorised;
    } cases[] = {
        // Under GST the claim waits for the vendor's GSTIN.
        { TaxRegime::gstIndia, false, u"Mileage"_s, PaymentMethod::upi, false, {}, false },
        { TaxRegime::gstComposition, false, u"Mileage"_s, PaymentMethod::upi, false, {}, false },
        { TaxRegime::simple, false, u"Mileage"_s, PaymentMethod::card, true, {}, false },
        { TaxRegime::simple, true, u"Mileage"_s, PaymentMethod::cash, false, u"Trip"_s, true },
        { TaxRegime::gstIndia, true, u"mileage"_s, PaymentMethod::cash, false, u"Trip"_s, false },
    };
    for (const auto& row : cases) {
        Library lib;
        lib.business.regime = row.regime;
        lib.business.homeCurrency = u"GBP"_s;
        lib.business.mileageRateMinor = 45;
        // A new Library already holds its standard categories, so the row only renames one of
        // them. Rows that keep "Mileage" leave the list as it was.
        for (Category& category : lib.categories) {
            if (category.name == u"Mileage"_s)
                category.name = row.mileageCategory;
        }
        // Replaces the books whole, which drops the last row's expense; the size of 1 checked
        // below depends on that.
        m_model->books().setLib(lib);
        // Start on another screen, or the check that newExpense switches to Screen::expenses would
        // prove nothing.
        m_model->screenState().setScreen(Screen::bank);
        const Expense made = ExpenseActions::newExpense(*m_model, row.mileage);
        SCOPED_TRACE(rawValue(row.regime).toStdString() + (row.mileage ? " trip" : ""));
        ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
        // The returned value is a copy, and it must already equal the stored expense, or a caller
        // that edits it and passes it to update would write back stale fields.
        EXPECT_EQ(m_model->books().lib().expenses.first(), made);
        EXPECT_EQ(made.date, Day(2025, 6, 15));
        EXPECT_EQ(made.currency, u"GBP"_s);
        // Rates are in millionths, so 1'000'000 is a rate of exactly 1, the one for the home
        // currency.
        EXPECT_EQ(made.rateMicros, 1'000'000);
        EXPECT_EQ(made.method, row.method);
        EXPECT_EQ(made.claimTax, row.claimTax);
        EXPECT_EQ(made.vendor, row.vendor);
        EXPECT_EQ(made.kind, row.mileage ? ExpenseKind::mileage : ExpenseKind::regular);
        // Only a trip takes over the business's rate of 45; a regular expense keeps 0 although the
        // business has a rate.
        EXPECT_EQ(made.mileageRateMinor, row.mileage ? 45 : 0);
        EXPECT_EQ(made.categoryID.has_value(), row.categorised);
        EXPECT_EQ(m_model->selection().selectedExpense(), made.id);
        EXPECT_EQ(m_model->screenState().screen(), Screen::expenses);
    }
}

// Each row edits a copy of the second of two expenses and passes it to update, which works out the
// dependent fields before storing it. The first expense is there to show that the update replaces
// by id and leaves its neighbour alone.
TEST_F(ModelTest, UpdateDerivesTripAmountHomeRateAndTaxSplit)
{
    const struct {
        const char* name;
        TaxRegime regime;
        std::function<void(Expense&)> edit;
        std::function<void(const Expense&)> check;
    } cases[] = {
        { "trip at its own rate", TaxRegime::gstIndia,
            [](Expense& e) {
                e.kind = ExpenseKind::mileage;
                e.distanceMilli = 12500;
                e.mileageRateMinor = 1000;
                // A typed amount does not survive on a trip. The distance is in thousandths, so
                // 12500 is 12.5 units, and 12.5 × 1000 minor units gives the 12500 expected below
                // instead of 7.
                e.amount = 7;
            },
            [](const Expense& e) { EXPECT_EQ(e.amount, 12500); } },
        { "home currency", TaxRegime::gstIndia, [](Expense& e) { e.rateMicros = 83'000'000; },
            [](const Expense& e) { EXPECT_EQ(e.rateMicros, 1'000'000); } },
        { "foreign currency", TaxRegime::gstIndia,
            [](Expense& e) {
                e.currency = u"USD"_s;
                // 83'000'000 is a rate of 83. It stays because the currency is now foreign; the
                // row before sets the same rate, leaves the currency alone and gets 1'000'000
                // back.
                e.rateMicros = 83'000'000;
            },
            [](const Expense& e) { EXPECT_EQ(e.rateMicros, 83'000'000); } },
        { "split adds up", TaxRegime::gstIndia,
            [](Expense& e) {
                e.tax = 1800;
                // 900 + 900 equals the tax of 1800, so the split is left as it was given.
                e.taxSplit = { 900, 900, 0, 0 };
            },
            [](const Expense& e) {
                EXPECT_EQ(e.taxSplit, (TaxSplit { 900, 900, 0, 0 }));
            } },
        { "split no longer adds up", TaxRegime::gstIndia,
            [](Expense& e) {
                e.tax = 2000;
                // 900 + 900 is 1800, short of the new tax of 2000, so the split is worked out
                // again. With no vendor GSTIN the vendor counts as local, and the tax falls into
                // two halves of 1000.
                e.taxSplit = { 900, 900, 0, 0 };
            },
            [](const Expense& e) {
                EXPECT_EQ(e.taxSplit, (TaxSplit { 1000, 1000, 0, 0 }));
            } },
        { "simple regime", TaxRegime::simple,
            [](Expense& e) {
                e.tax = 2000;
                // Outside GST the tax is not divided: all 2000 goes into the fourth field. The
                // split given here does not add up to 2000 either, so the row says nothing about
                // one that does.
                e.taxSplit = { 900, 900, 0, 0 };
            },
            [](const Expense& e) {
                EXPECT_EQ(e.taxSplit, (TaxSplit { 0, 0, 0, 2000 }));
            } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Library lib;
        lib.business.regime = row.regime;
        lib.business.stateCode = u"27"_s;
        lib.expenses.append(expenseOf(u"First"_s, Day(2025, 6, 1), 1000));
        lib.expenses.append(expenseOf(u"Second"_s, Day(2025, 6, 2), 1000));
        m_model->books().setLib(lib);
        // A copy, so the edit reaches the books only through update.
        Expense edited = m_model->books().lib().expenses.at(1);
        row.edit(edited);
        ExpenseActions::update(*m_model, edited);
        ASSERT_EQ(m_model->books().lib().expenses.size(), 2);
        EXPECT_EQ(m_model->books().lib().expenses.at(0).vendor, u"First"_s);
        row.check(m_model->books().lib().expenses.at(1));
    }
    // An id the books do not hold is added at the end.
    ExpenseActions::update(*m_model, expenseOf(u"New"_s, Day(2025, 6, 3), 5));
    // The two expenses from the last row are still in the books, so last() can be the new one only
    // if it was appended.
    EXPECT_EQ(m_model->books().lib().expenses.last().vendor, u"New"_s);
}

// The split follows the vendor's state whatever order the fields were typed in, when the program
// worked it out; a split read from a receipt or set by hand stays as long as it adds up.
TEST_F(ModelTest, AWorkedOutSplitFollowsTheVendorsState)
{
    // The first two characters of a GSTIN are the state code: 27 is Maharashtra, 29 Karnataka. The
    // business below is in 29, so the first of these makes a purchase across states and the second
    // a local one.
    const QString maharashtra = u"27AAPFU0939F1ZV"_s;
    const QString karnataka = u"29AAPFU0939F1ZR"_s;
    const struct {
        const char* name;
        // The GSTIN already on the expense when the tax is entered; the first split is worked out
        // from it.
        QString vendorBefore;
        std::optional<TaxSplit> given; // a split set with the tax instead of the program's
        QString vendorAfter;
        // The tax is 4500 in each row. A local vendor gives 2250 + 2250 in the first two fields,
        // one from another state 4500 of IGST in the third. The splits set by hand add up to 4500
        // too, but differ from the 2250 + 2250 the program would work out at that point.
        TaxSplit expected;
    } rows[] = {
        { "GST typed, then an other-state GSTIN", {}, std::nullopt, maharashtra, { 0, 0, 4500, 0 } },
        { "its first two characters name the state", {}, std::nullopt, u"27"_s, { 0, 0, 4500, 0 } },
        { "back to the business's own state", maharashtra, std::nullopt, karnataka, { 2250, 2250, 0, 0 } },
        { "GSTIN taken out", maharashtra, std::nullopt, QString(), { 2250, 2250, 0, 0 } },
        { "another GSTIN of the same state", maharashtra, std::nullopt, u"27AAAAA0000A1Z2"_s, { 0, 0, 4500, 0 } },
        { "split set by hand stays", {}, TaxSplit { 2000, 2500, 0, 0 }, maharashtra, { 2000, 2500, 0, 0 } },
        { "IGST set by hand stays", {}, TaxSplit { 0, 0, 4500, 0 }, karnataka, { 0, 0, 4500, 0 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Library lib;
        lib.business.stateCode = u"29"_s;
        lib.business.taxID = u"29AAAAA0000A1ZY"_s;
        Expense expense = expenseOf(u"Printer"_s, Day(2025, 6, 10), 29500);
        expense.vendorTaxID = row.vendorBefore;
        lib.expenses.append(expense);
        m_model->books().setLib(lib);

        // First of two updates: the tax arrives while the vendor is still as it was before, with
        // the row's own split if it gives one.
        expense.tax = 4500;
        if (row.given)
            expense.taxSplit = *row.given;
        ExpenseActions::update(*m_model, expense);
        // Read back what the first update stored. The local copy lacks the split worked out there,
        // so the second update would otherwise start from an outdated one.
        expense = *m_model->books().lib().expense(expense.id);
        expense.vendorTaxID = row.vendorAfter;
        ExpenseActions::update(*m_model, expense);
        EXPECT_EQ(m_model->books().lib().expense(expense.id)->taxSplit, row.expected);
    }

    // A split read from a receipt stays too.
    Library lib = m_model->books().lib();
    // These are the last row's books, so the business is still in state 29. The receipt names no
    // GSTIN but carries 4500 of IGST.
    ReceiptGuess read;
    read.total = 29500;
    read.tax = 4500;
    read.taxSplit = { 0, 0, 4500, 0 };
    const Expense fromReceipt = ReceiptFill::newExpense(lib, read, kToday);
    lib.expenses.append(fromReceipt);
    m_model->books().setLib(lib);
    Expense typed = fromReceipt;
    // A vendor in the business's own state would turn a worked-out split into 2250 + 2250, so the
    // unchanged IGST below shows that the receipt's split was kept.
    typed.vendorTaxID = karnataka;
    ExpenseActions::update(*m_model, typed);
    EXPECT_EQ(m_model->books().lib().expense(typed.id)->taxSplit, (TaxSplit { 0, 0, 4500, 0 }));
}

// GST typed before the vendor's GSTIN: the month's return claims it as IGST, as the law has it.
TEST_F(ModelTest, GSTTypedBeforeAnOtherStateGSTINIsClaimedAsIGST)
{
    Library lib;
    lib.business.stateCode = u"29"_s;
    lib.business.taxID = u"29AAAAA0000A1ZY"_s;
    // Made by expenseOf and not by newExpense, so its claim does not wait for a GSTIN, and its tax
    // counts in the return without one.
    Expense local = expenseOf(u"Stationers"_s, Day(2025, 6, 3), 3340);
    local.tax = 510;
    Expense printer = expenseOf(u"Printer"_s, Day(2025, 6, 10), 29500);
    lib.expenses.append(printer);
    m_model->books().setLib(lib);
    // The books do not hold this expense yet, so update both adds it and splits its tax.
    ExpenseActions::update(*m_model, local);

    printer.tax = 4500;
    ExpenseActions::update(*m_model, printer);
    // Take the stored copy, with the split of 2250 + 2250 the first update worked out for a vendor
    // without a GSTIN; typing the GSTIN then has to turn that into IGST.
    printer = *m_model->books().lib().expense(printer.id);
    printer.vendorTaxID = u"27AAPFU0939F1ZV"_s;
    ExpenseActions::update(*m_model, printer);

    const Reports reports(m_model->books().lib(), kToday);
    // The stationer's 510 is local and gives 255 + 255, while the printer's 4500 is all IGST. Had
    // the printer's first split stuck, the result would be 2505, 2505 and 0.
    EXPECT_EQ(reports.gstr3b(Period::month(Day(2025, 6, 1))).itc, (TaxSplit { 255, 255, 4500, 0 }));
}

// Input tax needs a registered supplier's tax invoice: a new expense's claim starts off and turns on
// when a valid vendor GSTIN arrives, unless the user set the claim meanwhile; stored expenses keep theirs.
TEST_F(ModelTest, ANewExpensesClaimWaitsForAValidVendorGSTIN)
{
    using Step = std::function<void(Expense&)>;
    // Each step changes one field, as one finished entry in the form would, and goes through an
    // update of its own, so the order of the steps in a row matters.
    const Step tax = [](Expense& e) { e.tax = 4500; };
    const Step valid = [](Expense& e) { e.vendorTaxID = u"27AAPFU0939F1ZV"_s; };
    // Only 11 of the 15 characters. It already names the state, which is enough for the split but
    // not for the claim.
    const Step halfTyped = [](Expense& e) { e.vendorTaxID = u"27AAPFU0939"_s; };
    // Differs from the valid number in its last character alone, the check character, so the right
    // length and shape are not enough to turn the claim on.
    const Step mistyped = [](Expense& e) { e.vendorTaxID = u"27AAPFU0939F1ZX"_s; };
    const Step tickOn = [](Expense& e) { e.claimTax = true; };
    // After ticking on and off again the claim has the value it started with, yet a valid GSTIN
    // must no longer turn it on. Comparing values before and after is therefore not enough; that
    // the user touched the claim has to be remembered between updates.
    const Step tickOff = [](Expense& e) { e.claimTax = false; };
    const Step vendor = [](Expense& e) { e.vendor = u"Printer"_s; };
    const struct {
        const char* name;
        TaxRegime regime;
        QList<Step> steps;
        bool claimed;
    } rows[] = {
        { "no GSTIN yet", TaxRegime::gstIndia, { tax, vendor }, false },
        { "a valid GSTIN turns it on", TaxRegime::gstIndia, { tax, valid }, true },
        { "the GSTIN typed before the tax", TaxRegime::gstIndia, { valid, tax }, true },
        { "a half-typed GSTIN", TaxRegime::gstIndia, { tax, halfTyped }, false },
        { "a mistyped GSTIN", TaxRegime::gstIndia, { tax, mistyped }, false },
        { "the user may still tick it", TaxRegime::gstIndia, { tax, tickOn }, true },
        { "ticked, then a GSTIN", TaxRegime::gstIndia, { tax, tickOn, valid }, true },
        { "the user turned it off", TaxRegime::gstIndia, { tax, tickOn, tickOff, valid }, false },
        { "composition books", TaxRegime::gstComposition, { tax, valid }, true },
        { "outside GST", TaxRegime::simple, { tax }, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Library lib;
        lib.business.regime = row.regime;
        lib.business.stateCode = u"29"_s;
        m_model->books().setLib(lib);
        // Only the id is kept, because each step starts from the stored expense.
        const QUuid id = ExpenseActions::newExpense(*m_model).id;
        for (const Step& step : row.steps) {
            // The update before may have turned the claim on. A copy held across steps would carry
            // the old value and write it back as if the user had changed it.
            Expense expense = *m_model->books().lib().expense(id);
            step(expense);
            ExpenseActions::update(*m_model, expense);
        }
        EXPECT_EQ(m_model->books().lib().expense(id)->claimTax, row.claimed);
    }

    // Expenses the books already held keep their claim, on or off, when a GSTIN is typed.
    for (const bool claimed : { false, true }) {
        Library lib;
        // Put into the books directly and not made by newExpense, which is what sets it apart from
        // the rows above: its claim is already settled, and the valid GSTIN typed below leaves it
        // alone.
        Expense stored = expenseOf(u"Printer"_s, Day(2025, 6, 10), 29500);
        stored.tax = 4500;
        stored.claimTax = claimed;
        lib.expenses.append(stored);
        m_model->books().setLib(lib);
        valid(stored);
        ExpenseActions::update(*m_model, stored);
        EXPECT_EQ(m_model->books().lib().expense(stored.id)->claimTax, claimed);
    }
}

// A and B pass the billable filter, C does not. When the selected expense goes, the next selection
// comes from the list as filtered, and with nothing left in that list the selection is empty even
// though the books still hold C.
TEST_F(ModelTest, DeletingTheSelectedExpenseSelectsTheFirstOfTheFilteredList)
{
    Library lib;
    Expense a = expenseOf(u"A"_s, Day(2025, 6, 1), 1);
    a.billable = true;
    Expense b = expenseOf(u"B"_s, Day(2025, 6, 5), 1);
    b.billable = true;
    Expense c = expenseOf(u"C"_s, Day(2025, 6, 9), 1);
    for (const Expense& expense : { a, b, c })
        lib.expenses.append(expense);
    m_model->books().setLib(lib);
    m_model->screenState().setExpenseFilter(ExpenseFilter::billable);
    // Records from here on, before the first delete, so that the count at the end covers each
    // toast of the test.
    ToastLog toasts(m_model->toast());

    m_model->selection().setSelectedExpense(b.id);
    ExpenseActions::deleteExpense(*m_model, b.id);
    EXPECT_EQ(m_model->selection().selectedExpense(), a.id); // C is newer but not billable
    EXPECT_EQ(toasts.last(), u"Deleted B"_s);
    EXPECT_EQ(m_model->toast().current()->action, u"Undo"_s);
    EXPECT_EQ(m_model->toast().current()->symbol, u"trash"_s);

    ExpenseActions::deleteExpense(*m_model, a.id);
    // A was selected by the delete before and was the last billable expense, so nothing is left to
    // select.
    EXPECT_FALSE(m_model->selection().selectedExpense());

    // Another selection stays; an unknown id changes nothing.
    m_model->selection().setSelectedExpense(c.id);
    // No vendor name, so the toast has to fall back to "Deleted expense".
    m_model->books().changeLib([](Library& books) { books.expenses.append(expenseOf({}, Day(2025, 1, 1), 1)); });
    const QUuid unnamed = m_model->books().lib().expenses.last().id;
    ExpenseActions::deleteExpense(*m_model, unnamed);
    EXPECT_EQ(m_model->selection().selectedExpense(), c.id);
    EXPECT_EQ(toasts.last(), u"Deleted expense"_s);
    // An unchanged revision shows that the books were not written at all, which comparing their
    // content would not reveal.
    const quint64 revision = m_model->books().revision();
    ExpenseActions::deleteExpense(*m_model, QUuid::createUuid());
    EXPECT_EQ(m_model->books().revision(), revision);
    // One toast each for B, A and the unnamed expense; the unknown id shows none.
    EXPECT_EQ(toasts.texts().size(), 3);
}

// The expense is linked from both ends to a bank line and to a line of a draft invoice, so the
// delete has to change three lists. Undo must put back just those pieces and not the whole earlier
// Library, or the edits made in between would be lost.
TEST_F(ModelTest, UndoPutsBackOnlyWhatTheDeleteTookAndKeepsLaterChanges)
{
    Library lib;
    lib.business.stateCode = u"27"_s;
    Expense first = expenseOf(u"First"_s, Day(2025, 6, 1), 100);
    Expense cab = expenseOf(u"City Cabs"_s, Day(2025, 6, 2), 118000);
    Expense last = expenseOf(u"Last"_s, Day(2025, 6, 3), 100);
    BankTransaction line(Day(2025, 6, 2), u"UPI CITY CABS"_s, -118000);
    line.expenseID = cab.id;
    // Each link is stored on both sides, here as the line's expenseID and the expense's bankTxnID,
    // and the test has to set both for the books to agree with themselves.
    cab.bankTxnID = line.id;
    Document draft(DocKind::invoice, Day(2025, 6, 10), Day(2025, 6, 25));
    draft.lines = { Line(u"Design"_s, 1000, 5000, 1800), Line(u"Cab"_s, 1000, 1180, 1800), Line(u"Print"_s, 1, 1, 0) };
    // The rebilled line sits between two others, so that coming back at the wrong place would
    // show.
    draft.lines[1].expenseID = cab.id;
    cab.rebilledInvoiceID = draft.id;
    for (const Expense& expense : { first, cab, last })
        lib.expenses.append(expense);
    lib.transactions.append(line);
    lib.documents.append(draft);
    m_model->books().setLib(lib);

    ExpenseActions::deleteExpense(*m_model, cab.id);
    EXPECT_FALSE(m_model->books().lib().expense(cab.id));
    EXPECT_FALSE(m_model->books().lib().transactions.first().expenseID);
    // The rebilled line leaves the draft with the expense, 3 lines to 2, while the bank line stays
    // and only loses its link.
    EXPECT_EQ(m_model->books().lib().documents.first().lines.size(), 2);

    // Changes made after the delete survive the Undo.
    Expense edited = m_model->books().lib().expenses.first();
    edited.vendor = u"First, edited"_s;
    ExpenseActions::update(*m_model, edited);
    m_model->books().changeLib(
        [](Library& books) { books.documents[0].lines.append(Line(u"Late line"_s, 1000, 1, 0)); });
    m_model->toast().pressAction();

    const Library& after = m_model->books().lib();
    ASSERT_EQ(after.expenses.size(), 3);
    EXPECT_EQ(after.expenses.at(0).vendor, u"First, edited"_s);
    // Back at its old index between the other two, and equal to the original in each field, both
    // links included.
    EXPECT_EQ(after.expenses.at(1), cab);
    EXPECT_EQ(after.transactions.first().expenseID, cab.id);
    const QList<Line>& lines = after.documents.first().lines;
    // Two lines left by the delete, one added since and one brought back. The cab's line returns
    // to index 1 and pushes the late one to the end.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(1).expenseID, cab.id);
    EXPECT_EQ(lines.at(3).name, u"Late line"_s);
    EXPECT_EQ(m_model->selection().selectedExpense(), cab.id);
}

// Works on plain Library values, with no model or toast. Each case removes the expense, changes
// the other side of one link, and restores: the expense itself comes back in each case, but a link
// only if its other side can still take it.
TEST(RemovedExpense, LinksWhoseOtherSideIsGoneOrTakenStayOff)
{
    Library lib;
    Expense cab = expenseOf(u"City Cabs"_s, Day(2025, 6, 2), 118000);
    BankTransaction line(Day(2025, 6, 2), u"UPI CITY CABS"_s, -118000);
    line.expenseID = cab.id;
    cab.bankTxnID = line.id;
    Document draft(DocKind::invoice, Day(2025, 6, 10), Day(2025, 6, 25));
    draft.lines = { Line(u"Cab"_s, 1000, 1180, 1800) };
    draft.lines[0].expenseID = cab.id;
    cab.rebilledInvoiceID = draft.id;
    lib.expenses.append(cab);
    lib.transactions.append(line);
    lib.documents.append(draft);

    const struct {
        const char* name;
        std::function<void(Library&)> meanwhile;
        // Whether the expense gets its bank link back. A line matched to another expense counts as
        // taken even though the id it holds belongs to no expense in these books.
        bool paired;
        // Whether the expense gets its invoice link and its line back. That needs the document to
        // be there and still a draft, since an issued invoice must not gain lines.
        bool billed;
    } cases[] = {
        { "nothing changed", [](Library&) {}, true, true },
        { "line matched to another expense",
            [](Library& books) { books.transactions[0].expenseID = QUuid::createUuid(); }, false, true },
        { "line removed", [](Library& books) { books.transactions.clear(); }, false, true },
        { "draft issued", [](Library& books) { books.documents[0].state = DocState::issued; }, true, false },
        { "draft deleted", [](Library& books) { books.documents.clear(); }, true, false },
    };
    // Taking the expense out does what deleting it does.
    Library deleted = lib;
    deleteExpense(deleted, cab.id);
    Library taken = lib;
    ASSERT_TRUE(RemovedExpense::take(taken, cab.id));
    EXPECT_EQ(taken, deleted);
    EXPECT_FALSE(RemovedExpense::take(taken, cab.id));

    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh copy for each case, so no case sees the changes of the one before.
        Library books = lib;
        const std::optional<RemovedExpense> removed = RemovedExpense::take(books, cab.id);
        ASSERT_TRUE(removed);
        row.meanwhile(books);
        ASSERT_TRUE(removed->restore(books));
        const Expense back = *books.expense(cab.id);
        EXPECT_EQ(back.bankTxnID.has_value(), row.paired);
        EXPECT_EQ(back.rebilledInvoiceID.has_value(), row.billed);
        // The case that deletes the draft leaves no document to look at, and first() on an empty
        // list is not allowed.
        if (!books.documents.isEmpty()) {
            EXPECT_EQ(books.documents.first().lines.size(), row.billed ? 1 : 0);
        }
        EXPECT_FALSE(removed->restore(books)); // never twice
    }
}

// Times count from the first delete: Kept goes at 0 ms and is undone at 1000, Gone goes at 1000
// and Also gone at 2000. Their six seconds would end at 6000, 7000 and 8000.
TEST_F(ModelTest, DeletedReceiptsMoveToRemovedAfterSixSecondsUnlessUndone)
{
    m_model->load();
    Expense kept = expenseOf(u"Kept"_s, Day(2025, 6, 1), 100);
    Expense gone = expenseOf(u"Gone"_s, Day(2025, 6, 2), 100);
    Expense alsoGone = expenseOf(u"Also gone"_s, Day(2025, 6, 3), 100);
    // Files the receipts before the expenses are copied into the books, so the stored copies name
    // them as well.
    for (Expense* expense : { &kept, &gone, &alsoGone })
        expense->attachments.append(fileReceipt(*m_model, tempPath(u"scratch"_s), *expense));
    m_model->books().changeLib([&](Library& lib) {
        for (const Expense& expense : { kept, gone, alsoGone })
            lib.expenses.append(expense);
    });
    const auto inPlace = [this](const Expense& expense) {
        return QFile::exists(*m_model->books().store().url(expense.attachments.first()));
    };
    // Looks for the bare file name, as "Removed" does not repeat the folders of the attachment's
    // path.
    const auto removed = [this](const Expense& expense) {
        return QFile::exists(
            m_model->books().store().removedFolder() + u"/"_s + QFileInfo(expense.attachments.first().path).fileName());
    };

    ExpenseActions::deleteExpense(*m_model, kept.id);
    advance(1000);
    m_model->toast().pressAction();
    ExpenseActions::deleteExpense(*m_model, gone.id);
    advance(1000);
    ExpenseActions::deleteExpense(*m_model, alsoGone.id); // the first's Undo stays on offer beneath
    EXPECT_TRUE(inPlace(gone));
    // Brings the clock to 6999 ms. Kept's first deadline has passed without effect because of its
    // Undo, and Gone has one millisecond left.
    advance(4999);
    EXPECT_TRUE(inPlace(kept));
    EXPECT_TRUE(inPlace(gone));
    advance(1);
    EXPECT_TRUE(inPlace(kept));
    EXPECT_FALSE(inPlace(gone));
    EXPECT_TRUE(removed(gone));
    // Reaches 8000 ms, six seconds after the last delete.
    advance(1000);
    EXPECT_TRUE(removed(alsoGone));
}

TEST_F(ModelTest, EachUndoKeepsTheReceiptsWhateverFollows)
{
    m_model->load();
    Expense expense = expenseOf(u"Cab"_s, Day(2025, 6, 1), 100);
    expense.attachments.append(fileReceipt(*m_model, tempPath(u"scratch"_s), expense));
    m_model->books().changeLib([&](Library& lib) { lib.expenses.append(expense); });
    const QString receipt = *m_model->books().store().url(expense.attachments.first());

    // Delete, Undo, delete again: when the first delete's six seconds end the expense is gone
    // once more, but that delete was undone; the second one's Undo then finds its files in place.
    ExpenseActions::deleteExpense(*m_model, expense.id);
    advance(1000);
    m_model->toast().pressAction();
    advance(1000);
    ExpenseActions::deleteExpense(*m_model, expense.id);
    // The clock is at 6500 ms: past the first delete's end at 6000, before the second's at 8000,
    // and with the second toast still up. A move decided only by the expense being absent would
    // already have taken the file at 6000.
    advance(4500);
    EXPECT_TRUE(QFile::exists(receipt));
    m_model->toast().pressAction();
    // Runs past the second delete's end at 8000 as well, which its Undo must have cancelled.
    advance(6000);
    ASSERT_TRUE(m_model->books().lib().expense(expense.id));
    EXPECT_TRUE(QFile::exists(receipt));
    EXPECT_FALSE(QDir(m_model->books().store().removedFolder()).exists(QFileInfo(receipt).fileName()));
}

// Toasts stack: a second delete covers the first one's Undo, and pressing the upper one uncovers
// the lower. A receipt therefore has to wait for its own six seconds and also for as long as its
// Undo can still come back into view.
TEST_F(ModelTest, TwoDeletesInARowComeBackByTwoUndosLastFirst)
{
    m_model->load();
    Library lib;
    Expense first = expenseOf(u"First"_s, Day(2025, 6, 1), 100);
    Expense cab = expenseOf(u"City Cabs"_s, Day(2025, 6, 2), 118000);
    Expense tea = expenseOf(u"Tea Stall"_s, Day(2025, 6, 3), 4000);
    Expense last = expenseOf(u"Last"_s, Day(2025, 6, 4), 100);
    for (Expense* expense : { &cab, &tea })
        expense->attachments.append(fileReceipt(*m_model, tempPath(u"scratch"_s), *expense));
    for (const Expense& expense : { first, cab, tea, last })
        lib.expenses.append(expense);
    m_model->books().setLib(lib);
    const Library before = m_model->books().lib();
    const auto inPlace = [this](const Expense& expense) {
        return QFile::exists(*m_model->books().store().url(expense.attachments.first()));
    };

    // The row after a deleted one takes its place, and a doubled Delete takes that one too.
    ExpenseActions::deleteExpense(*m_model, cab.id);
    advance(4000);
    ExpenseActions::deleteExpense(*m_model, tea.id);
    EXPECT_EQ(m_model->books().lib().expenses.size(), 2);
    EXPECT_EQ(m_model->toast().current()->text, u"Deleted Tea Stall"_s);
    // Past the first delete's six seconds its files stay: its Undo is still on offer.
    advance(4000);
    EXPECT_TRUE(inPlace(cab));
    m_model->toast().pressAction();
    EXPECT_EQ(m_model->books().lib().expenses.size(), 3);
    EXPECT_EQ(m_model->selection().selectedExpense(), tea.id);
    EXPECT_EQ(m_model->toast().current()->text, u"Deleted City Cabs"_s);
    // The first toast was up for 4000 ms before it was covered and still works 4000 ms after it is
    // uncovered, so it gets fresh time; at most 1000 ms were left of its first showing.
    advance(4000);
    m_model->toast().pressAction();
    // Compares the whole Library, so the order of the expenses counts as well as their content.
    EXPECT_EQ(m_model->books().lib(), before); // each in its place
    EXPECT_EQ(m_model->selection().selectedExpense(), cab.id);
    // Well past the deadlines of both deletes, so a move that Undo failed to cancel would show
    // now.
    advance(10000);
    EXPECT_TRUE(inPlace(cab));
    EXPECT_TRUE(inPlace(tea));

    // Left alone, the chain ends with its last toast, and only then do the first delete's files move.
    ExpenseActions::deleteExpense(*m_model, cab.id);
    advance(4000);
    ExpenseActions::deleteExpense(*m_model, tea.id);
    // 8999 ms after the first delete, whose own six seconds ended at 6000. The second toast, shown
    // at 4000, keeps the first Undo alive until 9000.
    advance(4999);
    EXPECT_TRUE(inPlace(cab));
    advance(1);
    EXPECT_FALSE(m_model->toast().current());
    EXPECT_FALSE(inPlace(cab));
    EXPECT_TRUE(inPlace(tea));
    // The second delete was made at 4000, so its six seconds end at 10000, a second after the
    // toast has gone.
    advance(1000);
    EXPECT_FALSE(inPlace(tea));
}

// A deleted expense's files move into "Removed" of the folder of its own books once its time has
// come, also when other books were opened meanwhile, and the own folder renamed since.
TEST_F(ModelTest, DeletedReceiptsMoveWithinTheirOwnBooksAfterASwitch)
{
    for (const bool renamed : { false, true }) {
        SCOPED_TRACE(renamed ? "the own folder renamed" : "the own folder where it was");
        // Each round from nothing: a file the last round moved into "Removed" would pass for this one's.
        m_model.reset();
        // The model has to be gone first, as it holds its library folder. Folders that do not
        // exist yet, as in the first round, count as removed.
        for (const QString& folder : { libraryPath(), tempPath(u"Other"_s), tempPath(u"Moved"_s) })
            ASSERT_TRUE(QDir(folder).removeRecursively());
        m_scheduler = std::make_shared<ManualScheduler>();
        m_model = std::make_unique<AppModel>(libraryPath(), m_scheduler);
        ASSERT_TRUE(m_model->claimBooks() == std::nullopt); // the folder made and held, as a launch does
        m_model->load();
        Expense gone = expenseOf(u"Gone"_s, Day(2025, 6, 2), 100);
        gone.attachments.append(fileReceipt(*m_model, tempPath(u"scratch"_s), gone));
        m_model->books().changeLib([&](Library& lib) { lib.expenses.append(gone); });
        // Noted before the switch, because books().store() points at the other folder afterwards.
        const QString ownFolder = m_model->books().store().folder();

        ExpenseActions::deleteExpense(*m_model, gone.id);
        // Other books with a file at the same place open within the six seconds.
        const QString other = tempPath(u"Other"_s);
        m_model->load(other);
        // Has the same relative path as the deleted receipt, so a move that looked the path up in
        // whichever books are open would take this file.
        const QString otherFile = writeFile(other + u"/"_s + gone.attachments.first().path, "other books' receipt");
        const QString moved = tempPath(u"Moved"_s);
        // Renames only in the second round; in the first the condition is already true and the
        // rename is not tried.
        ASSERT_TRUE(!renamed || QDir().rename(ownFolder, moved));
        m_model->toast().pressAction(); // Undo does nothing in other books
        EXPECT_TRUE(m_model->books().lib().expenses.isEmpty());
        advance(6000);
        EXPECT_TRUE(QFile::exists(otherFile));
        // Not even an empty "Removed" may appear in the other books.
        EXPECT_FALSE(QDir(LibraryStore(other).removedFolder()).exists());
        EXPECT_TRUE(QFile::exists(LibraryStore(renamed ? moved : ownFolder).removedFolder() + u"/"_s
            + QFileInfo(gone.attachments.first().path).fileName()));
        // After the rename the old path must stay absent: moving the file must not create the
        // folder there again.
        EXPECT_EQ(QFileInfo::exists(ownFolder), !renamed);
    }
}

// Books written before each expense had a file of its own may hold two expenses that name one
// file. Whatever takes the file off one of them leaves it for the other: a delete, once its time
// has come (also after other books were opened), and a receipt taken off. A delete whose Undo is
// still on offer keeps it too, so that its Undo finds it; once nothing names it, it moves.
TEST_F(ModelTest, AReceiptFileTheBooksStillNameIsNeverMoved)
{
    // Taken from the action itself, so the times below follow the real delay if it changes.
    constexpr int kTime = ExpenseActions::kRemoveReceiptsAfterMs;
    const struct {
        const char* name;
        std::function<void(const Expense& cab, const Expense& twin)> act;
        bool moved;
    } cases[] = {
        { "one of them deleted",
            [&](const Expense& cab, const Expense&) {
                ExpenseActions::deleteExpense(*m_model, cab.id);
                advance(kTime);
            },
            false },
        { "the receipt taken off one of them",
            [&](const Expense& cab, const Expense&) {
                ReceiptIntake::removeAttachment(*m_model, cab.attachments.first(), cab.id);
            },
            false },
        { "one deleted, then other books opened",
            [&](const Expense& cab, const Expense&) {
                ExpenseActions::deleteExpense(*m_model, cab.id);
                m_model->load(tempPath(u"Other"_s));
                advance(kTime);
            },
            false },
        { "the other deleted and brought back after the first one's time",
            [&](const Expense& cab, const Expense& twin) {
                ExpenseActions::deleteExpense(*m_model, cab.id);
                advance(kTime - 500); // its Undo is no longer offered
                ExpenseActions::deleteExpense(*m_model, twin.id);
                // Reaches the end of the first delete's time. At that moment no expense in the
                // books names the file, and only the second delete's pending Undo holds it in
                // place.
                advance(500);
                m_model->toast().pressAction();
                ASSERT_TRUE(m_model->books().lib().expense(twin.id));
                advance(kTime);
            },
            false },
        { "both deleted",
            [&](const Expense& cab, const Expense& twin) {
                ExpenseActions::deleteExpense(*m_model, cab.id);
                advance(kTime - 500);
                ExpenseActions::deleteExpense(*m_model, twin.id);
                // The first delete's time ends 500 ms into this wait, when the second can still be
                // undone, so the file stays. It moves when the second one's time ends too.
                advance(kTime);
            },
            true },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // One case leaves other books open, so each round goes back to its own.
        m_model->load(libraryPath());
        Expense cab = expenseOf(u"Cab"_s, Day(2025, 6, 1), 100);
        cab.attachments.append(fileReceipt(*m_model, tempPath(u"scratch"_s), cab));
        Expense twin = expenseOf(u"Twin"_s, Day(2025, 6, 1), 100);
        // The same path under another display name: what makes the two share a file is the path.
        twin.attachments.append(Attachment(cab.attachments.first().path, u"cab.pdf"_s));
        m_model->books().changeLib([&](Library& lib) {
            // The library folder is the same in each round, so the last round's expenses have to
            // go, or they might still name the file.
            lib.expenses.clear();
            lib.expenses.append(cab);
            lib.expenses.append(twin);
        });
        // A store of its own on the library folder, with the paths worked out before the act,
        // since the model may have other books open afterwards.
        const LibraryStore store(libraryPath());
        const QString file = *store.url(cab.attachments.first());
        const QString removed = store.removedFolder() + u"/"_s + QFileInfo(file).fileName();

        row.act(cab, twin);
        EXPECT_EQ(QFile::exists(file), !row.moved);
        EXPECT_EQ(QFile::exists(removed), row.moved);
        QFile::remove(file);
        // Clears both places, so that no file left from this round can pass for the next one's.
        QFile::remove(removed);
    }
}

// A deleted expense's receipt names stay its own while its Undo is on offer, also where its file
// is missing: a receipt filed meanwhile gets a name of its own, and Undo brings back the expense
// with its own name alone. Once its files have moved, the names are free.
TEST_F(ModelTest, ADeletedExpensesReceiptNamesStayItsOwnWhileItCanComeBack)
{
    m_model->load();
    Expense cab = expenseOf(u"Cab"_s, Day(2025, 6, 1), 100);
    cab.attachments.append(fileReceipt(*m_model, tempPath(u"scratch"_s), cab));
    m_model->books().changeLib([&](Library& lib) { lib.expenses.append(cab); });
    const QString path = cab.attachments.first().path;
    ASSERT_TRUE(QFile::remove(*m_model->books().store().url(cab.attachments.first()))); // by hand

    ExpenseActions::deleteExpense(*m_model, cab.id);
    // Neither the disk nor an expense in the books speaks for the old path now, only the delete
    // that can still be undone.
    const Attachment meanwhile = fileReceipt(*m_model, tempPath(u"scratch"_s), cab);
    EXPECT_NE(meanwhile.path, path);
    m_model->toast().pressAction();
    ASSERT_TRUE(m_model->books().lib().expense(cab.id));
    EXPECT_EQ(m_model->books().lib().expense(cab.id)->attachments.first().path, path);
    // After Undo the expense itself holds the name again, still without a file behind it.
    EXPECT_NE(fileReceipt(*m_model, tempPath(u"scratch"_s), cab).path, path);

    ExpenseActions::deleteExpense(*m_model, cab.id);
    advance(ExpenseActions::kRemoveReceiptsAfterMs);
    // With the delay over, the first path is handed out again, although there was no file to move.
    EXPECT_EQ(fileReceipt(*m_model, tempPath(u"scratch"_s), cab).path, path);
}

// Each row starts a repeat from one expense and checks the schedule, the link from the expense and
// the toast. Month ends are the hard part, where the next month has no such day.
TEST_F(ModelTest, MakeRecurringStartsOneRepeatAfterTheExpense)
{
    const struct {
        Day day;
        Frequency frequency;
        Day next;
        // The day of the first repeat, not of the expense. From 31 January 2024 the next date is
        // cut to 29 February, and the anchor is 29; a weekly repeat from 28 December falls on 4
        // January, and the anchor is 4.
        qint64 anchor;
        QString toast;
    } cases[] = {
        { Day(2024, 1, 31), Frequency::monthly, Day(2024, 2, 29), 29, u"Repeats monthly · next on 29 Feb"_s },
        { Day(2024, 2, 29), Frequency::yearly, Day(2025, 2, 28), 28, u"Repeats yearly · next on 28 Feb"_s },
        { Day(2024, 12, 28), Frequency::weekly, Day(2025, 1, 4), 4, u"Repeats weekly · next on 4 Jan"_s },
        { Day(2024, 11, 30), Frequency::quarterly, Day(2025, 2, 28), 28, u"Repeats quarterly · next on 28 Feb"_s },
        { Day(2024, 3, 5), Frequency::monthly, Day(2024, 4, 5), 5, u"Repeats monthly · next on 5 Apr"_s },
    };
    for (const auto& row : cases) {
        Expense expense = expenseOf(u"Rent"_s, row.day, 100);
        // Gives the expense a receipt to show that it stays with the expense and is not copied
        // into the template, or each repeat would name the same file.
        expense.attachments.append(Attachment(u"Receipts/x.pdf"_s, u"x.pdf"_s));
        Library lib;
        lib.expenses.append(expense);
        m_model->books().setLib(lib);
        ExpenseActions::makeRecurring(*m_model, expense.id, row.frequency);
        ASSERT_EQ(m_model->books().lib().recurring.size(), 1);
        const RecurringExpense& schedule = m_model->books().lib().recurring.first();
        EXPECT_EQ(schedule.nextDate, row.next);
        EXPECT_EQ(schedule.anchorDay, row.anchor);
        EXPECT_EQ(schedule.frequency, row.frequency);
        EXPECT_FALSE(schedule.paused || schedule.endDate);
        EXPECT_TRUE(schedule.template_.attachments.isEmpty());
        EXPECT_EQ(m_model->books().lib().expenses.first().attachments.size(), 1);
        EXPECT_EQ(m_model->books().lib().expenses.first().recurringID, schedule.id);
        EXPECT_EQ(m_model->toast().current()->text, row.toast);
        EXPECT_EQ(m_model->toast().current()->symbol, u"repeat"_s);
    }

    // Twice: two schedules, the expense names the second. An unknown id: nothing.
    const QUuid id = m_model->books().lib().expenses.first().id;
    ExpenseActions::makeRecurring(*m_model, id, Frequency::weekly);
    ASSERT_EQ(m_model->books().lib().recurring.size(), 2);
    EXPECT_EQ(m_model->books().lib().expenses.first().recurringID, m_model->books().lib().recurring.last().id);
    const quint64 revision = m_model->books().revision();
    ExpenseActions::makeRecurring(*m_model, QUuid::createUuid(), Frequency::weekly);
    EXPECT_EQ(m_model->books().revision(), revision);
}

// A bank line and a rebilled invoice belong to one payment, so the template must drop both links
// while the original keeps them.
TEST_F(ModelTest, RepeatsOfAMatchedRebilledExpenseCarryNeitherLink)
{
    Expense expense = expenseOf(u"Rent"_s, Day(2025, 3, 15), 100);
    // Neither id leads to anything in these books; the test only asks whether they are copied on.
    expense.bankTxnID = QUuid::createUuid();
    expense.rebilledInvoiceID = QUuid::createUuid();
    Library lib;
    lib.expenses.append(expense);
    m_model->books().setLib(lib);
    ExpenseActions::makeRecurring(*m_model, expense.id, Frequency::monthly);
    const RecurringExpense& schedule = m_model->books().lib().recurring.first();
    EXPECT_FALSE(schedule.template_.bankTxnID || schedule.template_.rebilledInvoiceID);
    EXPECT_EQ(m_model->books().lib().expenses.first().bankTxnID, expense.bankTxnID); // the expense keeps its own

    // Repeats are run on a copy, so the model's books stay as they are.
    Library later = m_model->books().lib();
    // Monthly from 15 March gives 15 April, 15 May and 15 June; a repeat that falls on the day of
    // the run is included.
    EXPECT_EQ(runRecurring(later, Day(2025, 6, 15)), 3);
    // Starts at 1 to pass over the original expense, which still has its links.
    for (qsizetype i = 1; i < later.expenses.size(); ++i)
        EXPECT_FALSE(later.expenses.at(i).bankTxnID || later.expenses.at(i).rebilledInvoiceID);
}
