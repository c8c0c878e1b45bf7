/*
 * Drives the expense editor through its own controls and checks both ends of each change: what the
 * model's library stores and what the cards then show. A test puts an expense in the library,
 * selects it and opens the screen, usually through openOne, then finds widgets by object name and
 * works them with keys, clicks or emitted signals. Writes reach the library at once, but the
 * screen can lag behind them, so settle comes between an action and a check on what is shown.
 * Money is held in hundredths and exchange rates in millionths: 11800 is ₹118.00 and 90'000000 is
 * a rate of 90.
 */
#include "AppModel/ExpenseActions.h"
#include "ExpensesTestSupport.h"
#include "Vorra/Typing/Typist.h"

#include "ExpensesView/BottomRow.h"
#include "ExpensesView/CategoryMenu.h"
#include "ExpensesView/EditorHeader.h"
#include "ExpensesView/ExpenseTaxCard.h"
#include "ExpensesView/MoneyCard.h"
#include "ExpensesView/PurposeCard.h"
#include "Fields/CurrencyPicker.h"
#include "Fields/DayPicker.h"
#include "Fields/KField.h"
#include "Fields/KTextArea.h"
#include "Fields/MoneyField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/PullDown.h"
#include "Fields/QuantityField.h"
#include "Fields/RateField.h"
#include "Fields/TaxIDField.h"
#include "Pieces/Kicker.h"
#include "Pieces/LinkButton.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/PlainText.h"
#include "Views/Row.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The menu action with the title, or null.
QAction* action(QMenu* menu, const QString& title)
{
    for (QAction* item : menu->actions()) {
        // The match is on the exact action text, mnemonic escapes included, so a name holding "&"
        // must be passed with it doubled.
        if (item->text() == title)
            return item;
    }
    // Callers use the result without a null check, so a title that is not in the menu stops the
    // test run rather than failing one expectation.
    return nullptr;
}

} // namespace

// Holds one expense and its client by value. The ids in these copies are what tie a test to the
// library's own records, so they stay useful after the library has moved on.
class ExpenseEditorTest : public ExpensesScreenTest {
protected:
    // One expense of 11,800 with a client, selected and open.
    Expense& openOne(const std::function<void(Expense&)>& shape = {})
    {
        // Both members are made afresh on each call, so a test may call openOne in a loop and get
        // an unedited expense every time. Widgets found in an earlier round should be looked up
        // again afterwards.
        m_expense = expenseOf(u"Stationers"_s, Day(2025, 6, 3), 11800);
        m_client = Client();
        m_client.name = u"Acme & Sons"_s;
        // The client is added to the library before shape runs, so shape can already refer to
        // m_client.id. The expense itself is not linked to the client here; a test that needs the
        // link makes it.
        m_model->books().changeLib([this](Library& library) { library.clients.append(m_client); });
        if (shape)
            shape(m_expense);
        // The expense must be in the library before it is selected, and selected before the screen
        // opens, so that the editor comes up on it.
        setExpenses({ m_expense });
        m_model->selection().setSelectedExpense(m_expense.id);
        open();
        return m_expense;
    }
    // Looks the expense up by id and returns a copy, so each call gives the values of that moment.
    // The result of the lookup is dereferenced unchecked: call this only while the expense is in
    // the library.
    Expense stored() const { return *m_model->books().lib().expense(m_expense.id); }
    // Counts the model's writes of the books from here on.
    std::unique_ptr<QSignalSpy> countWrites()
    {
        // The spy starts at zero when it is built, so it must be made just before the action under
        // test. It is held by pointer because a QObject can be neither copied nor moved.
        return std::make_unique<QSignalSpy>(&m_model->books(), &OpenBooks::libChanged);
    }

    // The expense as it was set up. Edits made in the editor do not show here; read them with
    // stored.
    Expense m_expense;
    Client m_client;
};

// Every control writes each committed change once, through the model, and only its own field.
TEST_F(ExpenseEditorTest, EachControlWritesOncePerChange)
{
    // All the cases below work on this one expense in turn, and the card pointers are fetched
    // once, so the editor has to keep its widgets through every write.
    openOne();
    EditorHeader* header = editor().header();
    MoneyCard* money = child<MoneyCard>(&editor(), u"moneyCard"_s);
    ExpenseTaxCard* tax = child<ExpenseTaxCard>(&editor(), u"taxCard"_s);
    PurposeCard* purpose = child<PurposeCard>(&editor(), u"purposeCard"_s);
    // One control: act makes a single change with it, and wrote tells from the stored expense
    // whether that change arrived.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool(const Expense&)> wrote;
    };
    // The order matters, as each case builds on the ones before. Tax is typed before the claim is
    // clicked, since the claim box is disabled without tax; the currency turns foreign before a
    // rate is typed; a client is chosen before billable is clicked. The category comes before the
    // tax, because choosing one while there is tax would also copy its claim.
    const QList<Case> cases {
        { "vendor keystroke",
            [&] {
                // The cursor goes to the end first, so the key is appended and the stored name
                // becomes "Stationersx".
                header->vendor()->end(false);
                QTest::keyClick(header->vendor(), Qt::Key_X);
            },
            [](const Expense& e) { return e.vendor == u"Stationersx"_s; } },
        { "amount keystroke", [&] { typeNumber(child<MoneyField>(header, u"amountField"_s), u"5"_s); },
            [](const Expense& e) { return e.amount == 500; } },
        { "day", [&] { emit child<DayPicker>(header, u"dayPicker"_s)->dayChosen(Day(2025, 5, 1)); },
            [](const Expense& e) { return e.date == Day(2025, 5, 1); } },
        { "category", [&] { action(child<CategoryMenu>(header, u"categoryMenu"_s)->menu(), u"Travel"_s)->trigger(); },
            [this](const Expense& e) { return e.categoryID == category(u"Travel"_s).id; } },
        { "payment method", [&] { emit child<PopUpPicker>(money, u"methodPicker"_s)->activated(3); },
            [](const Expense& e) { return e.method == PaymentMethod::cash; } },
        { "currency", [&] { emit child<CurrencyPicker>(money, u"currencyPicker"_s)->codeChosen(u"USD"_s); },
            [](const Expense& e) { return e.currency == u"USD"_s && e.rateMicros == 0; } },
        { "exchange rate keystroke", [&] { typeNumber(child<RateField>(money, u"exchangeRateField"_s), u"9"_s); },
            [](const Expense& e) { return e.rateMicros == 9'000000; } },
        { "tax keystroke", [&] { typeNumber(child<MoneyField>(tax, u"taxField"_s), u"9"_s); },
            [](const Expense& e) { return e.tax == 900; } },
        { "vendor GSTIN keystroke",
            [&] { QTest::keyClick(child<TaxIDField>(tax, u"vendorTaxID"_s)->field()->lineEdit(), Qt::Key_2); },
            [](const Expense& e) { return e.vendorTaxID == u"2"_s; } },
        { "claim", [&] { child<QCheckBox>(tax, u"claimTax"_s)->click(); },
            [](const Expense& e) { return !e.claimTax; } },
        { "client", [&] { emit child<PopUpPicker>(purpose, u"clientPicker"_s)->activated(1); },
            [this](const Expense& e) { return e.clientID == m_client.id; } },
        { "billable", [&] { child<QCheckBox>(purpose, u"billable"_s)->click(); },
            [](const Expense& e) { return e.billable; } },
        { "notes keystroke", [&] { QTest::keyClick(child<KTextArea>(purpose, u"notes"_s)->editor(), Qt::Key_N); },
            [](const Expense& e) { return e.notes == u"n"_s; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Work left over from the previous case is finished before counting starts, or its signals
        // would be charged to this case.
        settle();
        auto writes = countWrites();
        c.act();
        // Read straight after the action with no settle, so the control has to write before act
        // returns. Exactly one signal also rules out a control that writes once on the edit and
        // again on refresh.
        EXPECT_EQ(writes->count(), 1);
        EXPECT_TRUE(c.wrote(stored()));
    }
}

// An editor whose expense was deleted writes nothing more, even from a field that had the focus.
TEST_F(ExpenseEditorTest, DeletedExpenseIsNeverWrittenBack)
{
    openOne();
    // A QPointer turns null when its object is destroyed, which lets the end of the test tell a
    // destroyed editor from one that is merely hidden.
    QPointer<ExpenseEditor> shown = &editor();
    QLineEdit* vendor = editor().header()->vendor();
    vendor->setFocus();
    // An ordinary edit first, so the field has the focus and has already written once when the
    // expense goes away.
    QTest::keyClick(vendor, Qt::Key_A);
    ExpenseActions::deleteExpense(*m_model, m_expense.id);
    EXPECT_EQ(m_model->books().lib().expenses.size(), 0);
    QTest::keyClick(vendor, Qt::Key_B); // before the screen has caught up
    // A second field is tried as well, because it has its own path to the books. The editor still
    // exists here, as settle has not run since the deletion.
    QTest::keyClick(child<MoneyField>(shown->header(), u"amountField"_s)->lineEdit(), Qt::Key_1);
    settle();
    // Checked again after settling, to catch a write that was put off or made while the editor was
    // being torn down.
    EXPECT_EQ(m_model->books().lib().expenses.size(), 0);
    EXPECT_TRUE(shown.isNull());
    EXPECT_NE(emptyState(), nullptr);
}

// A mileage expense has no amount to type: the header shows a label in place of the amount field,
// the tax card goes away and a distance row appears. The amount follows from distance and rate.
TEST_F(ExpenseEditorTest, MileageTripWorksOutItsAmount)
{
    openOne([](Expense& e) {
        e.kind = ExpenseKind::mileage;
        e.vendor.clear();
        // Starting from zero means that the amount found later can only have come from the
        // distance and the rate.
        e.amount = 0;
    });
    EditorHeader* header = editor().header();
    EXPECT_EQ(child<Kicker>(header, u"editorKicker"_s)->text(), u"Mileage trip"_s);
    EXPECT_EQ(header->vendor()->placeholderText(), u"Where to?"_s);
    // isHidden looks at the widget's own hidden state, where isVisible also needs every parent to
    // be showing.
    EXPECT_TRUE(child<MoneyField>(header, u"amountField"_s)->isHidden());
    EXPECT_TRUE(child<ExpenseTaxCard>(&editor(), u"taxCard"_s)->isHidden());
    EXPECT_FALSE(child<Row>(&editor(), u"distanceRow"_s)->isHidden());

    typeNumber(child<QuantityField>(&editor(), u"distanceField"_s), u"12.5"_s);
    typeNumber(child<MoneyField>(&editor(), u"mileageRateField"_s), u"10"_s);
    settle();
    // 12.5 times ₹10.00 is ₹125.00, stored as 12'500 hundredths.
    EXPECT_EQ(stored().amount, 12'500);
    EXPECT_EQ(child<ThemedLabel>(header, u"tripAmount"_s)->text(), u"₹125.00"_s);
}

// A foreign currency brings its stored rate or none; without one the card asks for it; the home
// currency again hides the rate pieces.
TEST_F(ExpenseEditorTest, CurrencyAndExchangeRate)
{
    openOne();
    // Only EUR gets a stored rate. That makes USD the currency without one and EUR the currency
    // that brings its own.
    m_model->books().changeLib(
        [](Library& library) { library.rates.append(FXRate(u"EUR"_s, 90'000000, Day(2025, 6, 1))); });
    MoneyCard* money = child<MoneyCard>(&editor(), u"moneyCard"_s);
    EXPECT_TRUE(child<Row>(money, u"homeRow"_s)->isHidden());

    emit child<CurrencyPicker>(money, u"currencyPicker"_s)->codeChosen(u"USD"_s);
    settle();
    // Zero stands for "no rate yet", which is what makes the card ask for one instead of showing a
    // converted figure.
    EXPECT_EQ(stored().rateMicros, 0);
    EXPECT_FALSE(child<Row>(money, u"homeRow"_s)->isHidden());
    EXPECT_EQ(
        child<ThemedLabel>(money, u"homeAmount"_s)->text(), u"Add the exchange rate to include this in reports."_s);
    typeNumber(child<RateField>(money, u"exchangeRateField"_s), u"2"_s);
    settle();
    // 118.00 in the foreign currency at a rate of 2 is ₹236.00.
    EXPECT_EQ(child<ThemedLabel>(money, u"homeAmount"_s)->text(), u"₹236.00"_s);
    EXPECT_EQ(child<Row>(money, u"homeRow"_s)->label()->text(), u"In INR"_s);

    emit child<CurrencyPicker>(money, u"currencyPicker"_s)->codeChosen(u"EUR"_s);
    settle();
    EXPECT_EQ(stored().rateMicros, 90'000000);
    emit child<CurrencyPicker>(money, u"currencyPicker"_s)->codeChosen(u"INR"_s);
    settle();
    // The home currency is stored with a rate of exactly 1, not 0, so that it is not taken for a
    // foreign currency lacking its rate.
    EXPECT_EQ(stored().rateMicros, 1'000000);
    EXPECT_TRUE(child<Row>(money, u"homeRow"_s)->isHidden());
    EXPECT_TRUE(child<RateField>(money, u"exchangeRateField"_s)->isHidden());

    emit child<CurrencyPicker>(money, u"currencyPicker"_s)->codeChosen(u"inr"_s); // another code, letter case counts
    settle();
    EXPECT_FALSE(child<RateField>(money, u"exchangeRateField"_s)->isHidden());
}

// A rate backspaced to nothing, or typed over with 0, is warned of while it is typed, and once
// left the box shows the rate the books went on using, which the rupee figure is worked out at:
// the rate from before the edit, never the 8 passed on the way.
TEST_F(ExpenseEditorTest, ARateLeftWithoutARateShowsTheRateInUse)
{
    // Both ways of leaving the box without a rate must end alike. At 84.12 an amount of 18.00
    // comes to ₹1,514.16.
    const struct {
        QString typedOver;
        qint64 used;
        QString shown;
        QString inRupees;
    } cases[]
        = { { QString(), 84'120'000, u"84.12"_s, u"₹1,514.16"_s }, { u"0"_s, 84'120'000, u"84.12"_s, u"₹1,514.16"_s } };
    for (const auto& [typedOver, used, shown, inRupees] : cases) {
        openOne([](Expense& e) {
            e.currency = u"USD"_s;
            e.amount = 1800;
            e.rateMicros = 84'120'000;
        });
        MoneyCard* money = child<MoneyCard>(&editor(), u"moneyCard"_s);
        auto* rate = child<RateField>(money, u"exchangeRateField"_s);
        QLineEdit* box = rate->lineEdit();
        // Settling after every key lets each value on the way take full effect. Backspacing 84.12
        // passes through 84.1, 84 and 8, which are rates in their own right, before the box is
        // empty.
        const auto key = [&](Qt::Key k) {
            QTest::keyClick(box, k);
            settle();
        };
        EXPECT_EQ(box->text(), u"84.12"_s);
        // A real click near the right edge gives the box the focus as a user would; End then makes
        // sure that Backspace removes from the last character until nothing is left.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
        settle();
        key(Qt::Key_End);
        while (!box->text().isEmpty())
            key(Qt::Key_Backspace);
        for (const QChar c : typedOver) {
            QTest::keyClicks(box, QString(c));
            settle();
        }
        // The earlier rate is already back in the books while the box is still empty or holds 0,
        // before the field is left.
        EXPECT_EQ(stored().rateMicros, used);
        // The left edge of the field, halfway down, is drawn in the warning colour at this point.
        EXPECT_COLOR(
            pixelAt(rate, QPoint(0, rate->height() / 2)), Theme::color(Theme::brick, Theme::Appearance::light));

        // Leaving the field is what puts the rate in use back into the box; until then the typed
        // text stands.
        key(Qt::Key_Tab);
        EXPECT_EQ(box->text(), shown) << qPrintable(typedOver);
        EXPECT_EQ(stored().rateMicros, used);
        EXPECT_EQ(child<ThemedLabel>(money, u"homeAmount"_s)->text(), inRupees);
    }
}

// First the sum alone, then the card: a rate picked from the menu fills in the tax, and the split
// and the claim text follow from it.
TEST_F(ExpenseEditorTest, TaxFromRateAndItsSplit)
{
    // Rates are in hundredths of a percent, and the tax is the part already inside the total:
    // total × rate / (10000 + rate), to the nearest hundredth. So 11800 at 18% gives 1800, 100
    // gives 15.25 and so 15, and 1000 at 5% gives 47.6 and so 48.
    EXPECT_EQ(ExpenseTaxCard::taxIncluded(11800, 1800), 1800);
    EXPECT_EQ(ExpenseTaxCard::taxIncluded(100, 1800), 15);
    EXPECT_EQ(ExpenseTaxCard::taxIncluded(1000, 500), 48);
    EXPECT_EQ(ExpenseTaxCard::taxIncluded(999, 25), 2);
    EXPECT_EQ(ExpenseTaxCard::taxIncluded(1, 1800), 0);
    EXPECT_EQ(ExpenseTaxCard::offeredRates(true), (QList<qint64> { 25, 300, 500, 1800, 4000 }));

    openOne();
    ExpenseTaxCard* tax = child<ExpenseTaxCard>(&editor(), u"taxCard"_s);
    EXPECT_FALSE(child<QToolButton>(tax, u"fromRate"_s)->isHidden());
    // With no tax there is nothing to claim, so the box is disabled and the whole amount is a
    // cost.
    EXPECT_FALSE(child<QCheckBox>(tax, u"claimTax"_s)->isEnabled());
    EXPECT_EQ(child<ThemedLabel>(tax, u"claimExplanation"_s)->text(), u"The full amount counts as a cost."_s);
    action(child<QToolButton>(tax, u"fromRate"_s)->menu(), u"18% included"_s)->trigger();
    settle();
    EXPECT_EQ(stored().tax, 1800);
    // The menu is offered only while there is no tax, so it goes once 18.00 is filled in. That tax
    // splits into halves of 9.00, and the cost left is 118.00 − 18.00 = 100.00.
    EXPECT_TRUE(child<QToolButton>(tax, u"fromRate"_s)->isHidden());
    EXPECT_EQ(child<ThemedLabel>(tax, u"taxSplit"_s)->text(), u"CGST ₹9.00 · SGST ₹9.00"_s);
    EXPECT_EQ(child<ThemedLabel>(tax, u"claimExplanation"_s)->text(),
        u"Counts as ₹100.00 in your costs; the tax offsets what you owe."_s);

    typeNumber(child<MoneyField>(tax, u"taxField"_s), u"200"_s);
    settle();
    // Tax above the total, 200.00 against 118.00, is pointed out but still stored as typed.
    EXPECT_FALSE(child<ThemedLabel>(tax, u"overTotal"_s)->isHidden());
    EXPECT_EQ(stored().tax, 20000);
}

// A new expense filled in key by key, its GST typed before the vendor's GSTIN: the split moves to
// IGST once the GSTIN names another state, and the claim, off while there is no valid GSTIN (the card
// says why, and picking a category that claims does not change it), turns on with the GSTIN.
TEST_F(ExpenseEditorTest, GSTTypedBeforeTheVendorsGSTIN)
{
    // The business's state has to be set before the GSTIN is typed: a GSTIN begins with its state
    // code, and 27 against 29 makes this a purchase between states.
    m_model->books().changeLib([](Library& library) { library.business.stateCode = u"29"_s; });
    open();
    const QUuid id = ExpenseActions::newExpense(*m_model).id;
    Typist::settle();
    const auto typeInto = [](QLineEdit* box, const QString& text) {
        Typist::clickInto(box);
        Typist::type(box, text);
        Typist::leave(box);
    };
    // This expense is made by the app, not by openOne, so stored, which looks up m_expense, would
    // not find it.
    const auto storedExpense = [&] { return *m_model->books().lib().expense(id); };
    ExpenseTaxCard* tax = child<ExpenseTaxCard>(&editor(), u"taxCard"_s);
    auto* claim = child<QCheckBox>(tax, u"claimTax"_s);
    typeInto(child<MoneyField>(editor().header(), u"amountField"_s)->lineEdit(), u"29500"_s);
    typeInto(child<MoneyField>(tax, u"taxField"_s)->lineEdit(), u"4500"_s);
    Typist::choose(child<CategoryMenu>(editor().header(), u"categoryMenu"_s), u"Equipment"_s);
    EXPECT_EQ(storedExpense().tax, 450000);
    EXPECT_EQ(storedExpense().categoryID, category(u"Equipment"_s).id);
    EXPECT_EQ(child<ThemedLabel>(tax, u"taxSplit"_s)->text(), u"CGST ₹2,250.00 · SGST ₹2,250.00"_s);
    EXPECT_FALSE(claim->isChecked());
    EXPECT_FALSE(storedExpense().claimTax);
    EXPECT_TRUE(child<ThemedLabel>(tax, u"claimNeedsGSTIN"_s)->isVisible());
    EXPECT_EQ(child<ThemedLabel>(tax, u"claimNeedsGSTIN"_s)->text(), u"Claim needs the vendor’s GSTIN."_s);

    typeInto(child<TaxIDField>(tax, u"vendorTaxID"_s)->field()->lineEdit(), u"27AAPFU0939F1ZV"_s);
    EXPECT_EQ(storedExpense().vendorTaxID, u"27AAPFU0939F1ZV"_s);
    // The whole 4,500.00 has moved into one part of the split; before the GSTIN it was two halves
    // of 2,250.00.
    EXPECT_EQ(storedExpense().taxSplit, (TaxSplit { 0, 0, 450000, 0 }));
    EXPECT_EQ(child<ThemedLabel>(tax, u"taxSplit"_s)->text(), u"IGST ₹4,500.00"_s);
    EXPECT_TRUE(claim->isChecked());
    EXPECT_TRUE(storedExpense().claimTax);
    EXPECT_FALSE(child<ThemedLabel>(tax, u"claimNeedsGSTIN"_s)->isVisible());
}

// The card says a GST claim needs the vendor's GSTIN only when that is what keeps the tax unclaimed:
// not for a category that claims nothing, nor once the claim is ticked or the GSTIN is there.
TEST_F(ExpenseEditorTest, TheCardSaysWhenTheClaimLacksOnlyTheGSTIN)
{
    // The two full GSTINs differ only in the last character, which is the check character, so one
    // of the right length and form can still count as missing. The said column is whether the hint
    // shows.
    const struct {
        const char* name;
        QString category;
        QString vendorTaxID;
        bool claimed;
        bool said;
    } rows[] = {
        { "no GSTIN", u"Travel"_s, QString(), false, true },
        { "a mistyped GSTIN", u"Travel"_s, u"27AAPFU0939F1ZX"_s, false, true },
        { "a category that claims nothing", u"Meals"_s, QString(), false, false },
        { "claimed all the same", u"Travel"_s, QString(), true, false },
        { "a valid GSTIN, claim turned off", u"Travel"_s, u"27AAPFU0939F1ZV"_s, false, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QUuid categoryID = category(row.category).id;
        openOne([&](Expense& e) {
            // Every row has tax, so a missing hint is never due to there being nothing to claim.
            e.tax = 1800;
            e.categoryID = categoryID;
            e.vendorTaxID = row.vendorTaxID;
            e.claimTax = row.claimed;
        });
        ExpenseTaxCard* tax = child<ExpenseTaxCard>(&editor(), u"taxCard"_s);
        EXPECT_EQ(child<ThemedLabel>(tax, u"claimNeedsGSTIN"_s)->isVisible(), row.said);
    }
}

// Under the simple regime the card takes the business's own tax name into its labels, calls the
// vendor's number a tax ID and drops the split row.
TEST_F(ExpenseEditorTest, TaxCardOutsideIndia)
{
    // The regime is set before the editor opens, so the card is built with it from the start.
    m_model->books().changeLib([](Library& library) {
        library.business.regime = TaxRegime::simple;
        library.business.taxName = u"VAT"_s;
    });
    openOne([](Expense& e) { e.tax = 500; });
    ExpenseTaxCard* tax = child<ExpenseTaxCard>(&editor(), u"taxCard"_s);
    EXPECT_EQ(child<Row>(tax, u"taxRow"_s)->label()->text(), u"VAT paid"_s);
    EXPECT_EQ(child<Row>(tax, u"vendorRow"_s)->label()->text(), u"Vendor tax ID"_s);
    EXPECT_EQ(child<QCheckBox>(tax, u"claimTax"_s)->text(), u"Reclaim this VAT"_s);
    EXPECT_TRUE(child<Row>(tax, u"splitRow"_s)->isHidden());
}

// Choosing a category copies its claim only when there is tax; the menu lists every category.
TEST_F(ExpenseEditorTest, CategoryMenu)
{
    openOne();
    CategoryMenu* menu = child<CategoryMenu>(editor().header(), u"categoryMenu"_s);
    EXPECT_EQ(menu->title(), u"Category"_s);
    EXPECT_EQ(menu->accessibleName(), u"Category none"_s);
    EXPECT_EQ(menu->menu()->actions().size(), m_model->books().lib().categories.size());
    QString nonClaiming;
    // Takes the last category that does not claim. The claim starts out on, so only such a
    // category can show whether it was copied.
    for (const Category& c : m_model->books().lib().categories) {
        if (!c.claimsTax)
            nonClaiming = c.name;
    }
    ASSERT_FALSE(nonClaiming.isEmpty());
    // The action's text has "&" escaped for the menu, while the title checked below is the plain
    // name.
    action(menu->menu(), escapeMnemonic(nonClaiming))->trigger(); // no tax: the claim stays
    settle();
    EXPECT_TRUE(stored().claimTax);
    EXPECT_EQ(menu->title(), nonClaiming);
    typeNumber(child<MoneyField>(&editor(), u"taxField"_s), u"5"_s);
    // The same category is chosen a second time. Picking it again still applies its claim, now
    // that there is tax.
    action(menu->menu(), escapeMnemonic(nonClaiming))->trigger();
    settle();
    EXPECT_FALSE(stored().claimTax);
}

// A project made with "New…" is named where it was made: a name box in place of the picker holds
// the keyboard and the default name, selected. Return brings the picker back with the keyboard,
// showing the name typed; leaving the box with Tab brings it back too.
TEST_F(ExpenseEditorTest, ANewProjectIsNamedWhereItWasMade)
{
    openOne();
    PurposeCard* purpose = child<PurposeCard>(&editor(), u"purposeCard"_s);
    auto* picker = child<PopUpPicker>(purpose, u"projectPicker"_s);
    auto* name = child<KField>(purpose, u"newProjectName"_s);
    auto* link = child<LinkButton>(purpose, u"newProject"_s);
    // Each round makes a project of its own, which is why two are expected at the end.
    for (const Qt::Key ending : { Qt::Key_Return, Qt::Key_Tab }) {
        SCOPED_TRACE(ending == Qt::Key_Return ? "Return" : "Tab");
        link->setFocus(Qt::TabFocusReason);
        // Space on the focused link presses it from the keyboard, so the focus check below covers
        // a user who never touches the mouse.
        QTest::keyClick(link, Qt::Key_Space);
        settle();
        EXPECT_TRUE(name->isVisible());
        EXPECT_TRUE(picker->isHidden());
        ASSERT_EQ(QApplication::focusWidget(), name->lineEdit());
        EXPECT_EQ(name->lineEdit()->selectedText(), u"New project"_s);
        for (const char key : std::string("Kiosk fit-out")) {
            // The key goes to whatever has the focus at that moment, looked up anew each time. A
            // refresh after a keystroke that took the focus from the box would lose the rest of
            // the name. The first key replaces the selected default name.
            QTest::keyClick(QApplication::focusWidget(), key);
            settle();
        }
        // The name is in the library before Return or Tab, so ending the edit only swaps the box
        // for the picker.
        EXPECT_EQ(m_model->books().lib().project(stored().projectID)->name, u"Kiosk fit-out"_s);
        QTest::keyClick(QApplication::focusWidget(), ending);
        settle();
        EXPECT_TRUE(name->isHidden());
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(picker->currentText(), u"Kiosk fit-out"_s);
        // Return hands the focus to the picker; Tab moves on, so the picker must not take it.
        EXPECT_EQ(picker->hasFocus(), ending == Qt::Key_Return);
    }
    ASSERT_EQ(m_model->books().lib().projects.size(), 2);
    EXPECT_EQ(m_model->books().lib().projects.last().name, u"Kiosk fit-out"_s);
}

// Client and project pickers, a new project on the spot, and the billing row's three states.
TEST_F(ExpenseEditorTest, ClientProjectAndBilling)
{
    openOne();
    PurposeCard* purpose = child<PurposeCard>(&editor(), u"purposeCard"_s);
    EXPECT_TRUE(child<QCheckBox>(purpose, u"billable"_s)->isEnabled() == false);
    EXPECT_FALSE(child<ThemedLabel>(purpose, u"chooseClient"_s)->isHidden());

    child<LinkButton>(purpose, u"newProject"_s)->click();
    settle();
    ASSERT_EQ(m_model->books().lib().projects.size(), 1);
    // Without a client the project gets the plain default name; below, with one chosen, it is
    // named after the client and linked to it.
    EXPECT_EQ(m_model->books().lib().projects.first().name, u"New project"_s);
    EXPECT_EQ(stored().projectID, m_model->books().lib().projects.first().id);
    EXPECT_EQ(m_model->toast().current()->text, u"Project added. Rename it under Clients."_s);

    emit child<PopUpPicker>(purpose, u"clientPicker"_s)->activated(1);
    settle();
    EXPECT_TRUE(child<QCheckBox>(purpose, u"billable"_s)->isEnabled());
    EXPECT_TRUE(child<ThemedLabel>(purpose, u"chooseClient"_s)->isHidden());
    EXPECT_TRUE(child<LinkButton>(purpose, u"addToInvoice"_s)->isHidden());
    child<LinkButton>(purpose, u"newProject"_s)->click();
    settle();
    EXPECT_EQ(m_model->books().lib().projects.last().name, u"Acme & Sons project"_s);
    EXPECT_EQ(m_model->books().lib().projects.last().clientID, m_client.id);

    child<QCheckBox>(purpose, u"billable"_s)->click();
    settle();
    EXPECT_FALSE(child<LinkButton>(purpose, u"addToInvoice"_s)->isHidden());
    // Button text needs "&&" to show one "&", unlike the project name above, which is stored as it
    // is.
    EXPECT_EQ(child<LinkButton>(purpose, u"addToInvoice"_s)->text(), u"Add to an invoice for Acme && Sons"_s);
    child<LinkButton>(purpose, u"addToInvoice"_s)->click();
    EXPECT_EQ(m_model->screenState().screen(), Screen::invoices);
    // Adding to an invoice switches to the invoices screen, so the test goes back. The same card
    // is used again, so it must survive the switch.
    m_model->screenState().setScreen(Screen::expenses);
    settle();
    EXPECT_TRUE(child<LinkButton>(purpose, u"addToInvoice"_s)->isHidden());
    EXPECT_EQ(child<LinkButton>(purpose, u"rebilledLink"_s)->text(), u"Re-billed on Draft"_s);
}

// The client and project pickers keep one width whatever they list, so "New…" stands in one place
// from an expense with no client (every project listed, a long name among them) to one whose
// client has a single short project; the two stand flush, also where the column is narrow.
TEST_F(ExpenseEditorTest, NewProjectStaysPutFromOneExpenseToTheNext)
{
    Client other;
    other.name = u"Harbor & Pine Hospitality Group"_s;
    openOne([](Expense& e) { e.clientID = std::nullopt; });
    // Two projects of very different name lengths under two clients: with no client the picker
    // lists both, and for m_client only the short one.
    m_model->books().changeLib([&](Library& library) {
        library.clients.append(other);
        library.projects.append(Project(u"Bandra flagship kiosk fit-out"_s, other.id));
        library.projects.append(Project(u"Ads"_s, m_client.id));
        Expense billed = expenseOf(u"Printers"_s, Day(2025, 6, 2), 500, 2);
        billed.clientID = m_client.id;
        library.expenses.append(billed);
    });
    settle();
    const auto purpose = [this] { return child<PurposeCard>(&editor(), u"purposeCard"_s); };
    // The link's corner is taken in the editor's coordinates, and the card is looked up on each
    // call, so positions can be compared across a change of expense.
    const auto newAt = [&] { return child<LinkButton>(purpose(), u"newProject"_s)->mapTo(&editor(), QPoint(0, 0)); };
    // One entry more than the projects listed: 3 for two projects, 2 for one. Without this check
    // the widths could agree merely because the lists did.
    ASSERT_EQ(child<PopUpPicker>(purpose(), u"projectPicker"_s)->count(), 3);
    const QPoint withoutClient = newAt();
    m_model->selection().setSelectedExpense(m_model->books().lib().expenses.last().id);
    settle();
    ASSERT_EQ(child<PopUpPicker>(purpose(), u"projectPicker"_s)->count(), 2);
    EXPECT_EQ(newAt(), withoutClient);
    // In the narrowest window they give way alike and stay flush.
    for (const int width : { 1124, 800 }) {
        m_window->resize(width, 820);
        settle();
        const auto* client = child<PopUpPicker>(purpose(), u"clientPicker"_s);
        const auto* project = child<PopUpPicker>(purpose(), u"projectPicker"_s);
        EXPECT_EQ(client->width(), project->width()) << width;
        EXPECT_EQ(client->mapTo(purpose(), QPoint(0, 0)).x(), project->mapTo(purpose(), QPoint(0, 0)).x());
    }
}

// The editor's pull-down menus ("From rate", "Repeat", like a draft's) draw their text and chevron
// one way.
TEST_F(ExpenseEditorTest, MenusDrawOneChevron)
{
    openOne();
    // The shared class stands for the shared drawing: the cast gives null for a plain QToolButton,
    // so a menu built without PullDown fails here.
    for (const QString& name : { u"fromRate"_s, u"repeatMenu"_s })
        EXPECT_NE(qobject_cast<PullDown*>(child<QToolButton>(&editor(), name)), nullptr) << qPrintable(name);
}

// The bottom row from end to end: the bank line it is matched to, the repeat menu that gives way
// to the repeat pieces once a schedule exists, and deletion.
TEST_F(ExpenseEditorTest, RepeatBankMatchAndDelete)
{
    BankTransaction line;
    line.text = u"UPI/123456789/STATIONERS PVT LTD MUMBAI"_s; // 39 characters
    m_model->books().changeLib([&line](Library& library) { library.transactions.append(line); });
    openOne([&line](Expense& e) { e.bankTxnID = line.id; });
    BottomRow* bottom = child<BottomRow>(&editor(), u"bottomRow"_s);
    // The label shows the first 30 characters of the bank text, which cuts "LTD" after its first
    // letter.
    EXPECT_EQ(child<ThemedLabel>(bottom, u"bankText"_s)->text(), u"Matched to bank: UPI/123456789/STATIONERS PVT L"_s);
    EXPECT_TRUE(child<QWidget>(bottom, u"repeats"_s)->isHidden());

    action(child<QToolButton>(bottom, u"repeatMenu"_s)->menu(), u"Monthly"_s)->trigger();
    settle();
    EXPECT_TRUE(stored().recurringID.has_value());
    EXPECT_TRUE(child<QToolButton>(bottom, u"repeatMenu"_s)->isHidden());
    EXPECT_FALSE(child<QWidget>(bottom, u"repeats"_s)->isHidden());
    child<LinkButton>(bottom, u"manageRecurring"_s)->click();
    EXPECT_EQ(m_model->screenState().sheet(), Sheet::recurring());
    // The sheet is closed again so that it does not stay open over the deletion.
    m_model->screenState().setSheet(std::nullopt);

    child<VorraButton>(bottom, u"deleteExpense"_s)->click();
    // The list is empty as soon as the click returns, with no question asked first. It also shows
    // that choosing "Monthly" had added no second expense.
    EXPECT_TRUE(m_model->books().lib().expenses.isEmpty());
    EXPECT_EQ(m_model->toast().current()->text, u"Deleted Stationers"_s);
}
