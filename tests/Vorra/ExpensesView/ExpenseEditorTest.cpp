#include "ExpensesTestSupport.h"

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
#include "Fields/QuantityField.h"
#include "Fields/RateField.h"
#include "Fields/TaxIDField.h"
#include "Theme/Kicker.h"
#include "Theme/LinkButton.h"
#include "Theme/PlainText.h"
#include "Theme/Row.h"
#include "Theme/ThemedLabel.h"
#include "Theme/VorraButton.h"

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
        if (item->text() == title)
            return item;
    }
    return nullptr;
}

} // namespace

class ExpenseEditorTest : public ExpensesScreenTest {
protected:
    // One expense of 11,800 with a client, selected and open.
    Expense& openOne(const std::function<void(Expense&)>& shape = {})
    {
        m_expense = expenseOf(u"Stationers"_s, Day(2025, 6, 3), 11800);
        m_client = Client();
        m_client.name = u"Acme & Sons"_s;
        m_model->changeLib([this](Library& library) { library.clients.append(m_client); });
        if (shape)
            shape(m_expense);
        setExpenses({ m_expense });
        m_model->setSelectedExpense(m_expense.id);
        open();
        return m_expense;
    }
    Expense stored() const { return *m_model->lib().expense(m_expense.id); }
    // Counts the model's writes of the books from here on.
    std::unique_ptr<QSignalSpy> countWrites()
    {
        return std::make_unique<QSignalSpy>(m_model.get(), &AppModel::libChanged);
    }

    Expense m_expense;
    Client m_client;
};

// Every control writes each committed change once, through the model, and only its own field.
TEST_F(ExpenseEditorTest, EachControlWritesOncePerChange)
{
    openOne();
    EditorHeader* header = editor().header();
    MoneyCard* money = editor().moneyCard();
    ExpenseTaxCard* tax = editor().taxCard();
    PurposeCard* purpose = editor().purposeCard();
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool(const Expense&)> wrote;
    };
    const QList<Case> cases {
        { "vendor keystroke",
            [&] {
                header->vendor()->end(false);
                QTest::keyClick(header->vendor(), Qt::Key_X);
            },
            [](const Expense& e) { return e.vendor == u"Stationersx"_s; } },
        { "amount", [&] { emit header->amount()->valueEdited(5000); },
            [](const Expense& e) { return e.amount == 5000; } },
        { "day", [&] { emit header->day()->dayChosen(Day(2025, 5, 1)); },
            [](const Expense& e) { return e.date == Day(2025, 5, 1); } },
        { "category", [&] { action(header->category()->menu(), u"Travel"_s)->trigger(); },
            [this](const Expense& e) { return e.categoryID == category(u"Travel"_s).id; } },
        { "payment method", [&] { emit money->method()->activated(3); },
            [](const Expense& e) { return e.method == PaymentMethod::cash; } },
        { "currency", [&] { emit money->currency()->codeChosen(u"USD"_s); },
            [](const Expense& e) { return e.currency == u"USD"_s && e.rateMicros == 0; } },
        { "exchange rate", [&] { emit money->exchangeRate()->valueEdited(83'500000); },
            [](const Expense& e) { return e.rateMicros == 83'500000; } },
        { "tax", [&] { emit tax->tax()->valueEdited(900); }, [](const Expense& e) { return e.tax == 900; } },
        { "vendor GSTIN", [&] { emit tax->vendorTaxID()->textEdited(u"27"_s); },
            [](const Expense& e) { return e.vendorTaxID == u"27"_s; } },
        { "claim", [&] { tax->claim()->click(); }, [](const Expense& e) { return !e.claimTax; } },
        { "client", [&] { emit purpose->client()->activated(1); },
            [this](const Expense& e) { return e.clientID == m_client.id; } },
        { "billable", [&] { purpose->billable()->click(); }, [](const Expense& e) { return e.billable; } },
        { "notes keystroke", [&] { QTest::keyClick(purpose->notes()->editor(), Qt::Key_N); },
            [](const Expense& e) { return e.notes == u"n"_s; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        auto writes = countWrites();
        c.act();
        EXPECT_EQ(writes->count(), 1);
        EXPECT_TRUE(c.wrote(stored()));
    }
}

// An editor whose expense was deleted writes nothing more, even from a field that had the focus.
TEST_F(ExpenseEditorTest, DeletedExpenseIsNeverWrittenBack)
{
    openOne();
    QPointer<ExpenseEditor> shown = &editor();
    QLineEdit* vendor = editor().header()->vendor();
    vendor->setFocus();
    QTest::keyClick(vendor, Qt::Key_A);
    m_model->deleteExpense(m_expense.id);
    EXPECT_EQ(m_model->lib().expenses.size(), 0);
    QTest::keyClick(vendor, Qt::Key_B); // before the screen has caught up
    emit shown->header()->amount()->valueEdited(100);
    settle();
    EXPECT_EQ(m_model->lib().expenses.size(), 0);
    EXPECT_TRUE(shown.isNull());
    EXPECT_NE(m_view->emptyState(), nullptr);
}

TEST_F(ExpenseEditorTest, MileageTripWorksOutItsAmount)
{
    openOne([](Expense& e) {
        e.kind = ExpenseKind::mileage;
        e.vendor.clear();
        e.amount = 0;
    });
    EditorHeader* header = editor().header();
    EXPECT_EQ(header->kicker()->text(), u"Mileage trip"_s);
    EXPECT_EQ(header->vendor()->placeholderText(), u"Where to?"_s);
    EXPECT_TRUE(header->amount()->isHidden());
    EXPECT_TRUE(editor().taxCard()->isHidden());
    EXPECT_FALSE(editor().moneyCard()->distanceRow()->isHidden());

    emit editor().moneyCard()->distance()->valueEdited(12'500);
    emit editor().moneyCard()->mileageRate()->valueEdited(1000);
    settle();
    EXPECT_EQ(stored().amount, 12'500);
    EXPECT_EQ(header->tripAmount()->text(), u"₹125.00"_s);
}

// A foreign currency brings its stored rate or none; without one the card asks for it; the home
// currency again hides the rate pieces.
TEST_F(ExpenseEditorTest, CurrencyAndExchangeRate)
{
    openOne();
    m_model->changeLib([](Library& library) { library.rates.append(FXRate(u"EUR"_s, 90'000000, Day(2025, 6, 1))); });
    MoneyCard* money = editor().moneyCard();
    EXPECT_TRUE(money->homeRow()->isHidden());

    emit money->currency()->codeChosen(u"USD"_s);
    settle();
    EXPECT_EQ(stored().rateMicros, 0);
    EXPECT_FALSE(money->homeRow()->isHidden());
    EXPECT_EQ(money->homeAmount()->text(), u"Add the exchange rate to include this in reports."_s);
    emit money->exchangeRate()->valueEdited(2'000000);
    settle();
    EXPECT_EQ(money->homeAmount()->text(), u"₹236.00"_s);
    EXPECT_EQ(money->homeRow()->label()->text(), u"In INR"_s);

    emit money->currency()->codeChosen(u"EUR"_s);
    settle();
    EXPECT_EQ(stored().rateMicros, 90'000000);
    emit money->currency()->codeChosen(u"INR"_s);
    settle();
    EXPECT_EQ(stored().rateMicros, 1'000000);
    EXPECT_TRUE(money->homeRow()->isHidden());
    EXPECT_TRUE(money->exchangeRate()->isHidden());

    emit money->currency()->codeChosen(u"inr"_s); // another code, letter case counts
    settle();
    EXPECT_FALSE(money->exchangeRate()->isHidden());
}

TEST_F(ExpenseEditorTest, TaxFromRateAndItsSplit)
{
    EXPECT_EQ(ExpenseTaxCard::taxIncluded(11800, 1800), 1800);
    EXPECT_EQ(ExpenseTaxCard::taxIncluded(100, 1800), 15);
    EXPECT_EQ(ExpenseTaxCard::taxIncluded(1000, 500), 48);
    EXPECT_EQ(ExpenseTaxCard::taxIncluded(999, 25), 2);
    EXPECT_EQ(ExpenseTaxCard::taxIncluded(1, 1800), 0);
    EXPECT_EQ(ExpenseTaxCard::offeredRates(true), (QList<qint64> { 25, 300, 500, 1800, 4000 }));

    openOne();
    ExpenseTaxCard* tax = editor().taxCard();
    EXPECT_FALSE(tax->fromRate()->isHidden());
    EXPECT_FALSE(tax->claim()->isEnabled());
    EXPECT_EQ(tax->explanation()->text(), u"The full amount counts as a cost."_s);
    action(tax->fromRate()->menu(), u"18% included"_s)->trigger();
    settle();
    EXPECT_EQ(stored().tax, 1800);
    EXPECT_TRUE(tax->fromRate()->isHidden());
    EXPECT_EQ(tax->split()->text(), u"CGST ₹9.00 · SGST ₹9.00"_s);
    EXPECT_EQ(tax->explanation()->text(), u"Counts as ₹100.00 in your costs; the tax offsets what you owe."_s);

    emit tax->tax()->valueEdited(20000);
    settle();
    EXPECT_FALSE(tax->overTotal()->isHidden());
    EXPECT_EQ(stored().tax, 20000);
}

TEST_F(ExpenseEditorTest, TaxCardOutsideIndia)
{
    m_model->changeLib([](Library& library) {
        library.business.regime = TaxRegime::simple;
        library.business.taxName = u"VAT"_s;
    });
    openOne([](Expense& e) { e.tax = 500; });
    ExpenseTaxCard* tax = editor().taxCard();
    EXPECT_EQ(tax->taxRow()->label()->text(), u"VAT paid"_s);
    EXPECT_EQ(tax->vendorRow()->label()->text(), u"Vendor tax ID"_s);
    EXPECT_EQ(tax->claim()->text(), u"Reclaim this VAT"_s);
    EXPECT_TRUE(tax->splitRow()->isHidden());
}

// Choosing a category copies its claim only when there is tax; the menu lists every category.
TEST_F(ExpenseEditorTest, CategoryMenu)
{
    openOne();
    CategoryMenu* menu = editor().header()->category();
    EXPECT_EQ(menu->title(), u"Category"_s);
    EXPECT_EQ(menu->accessibleName(), u"Category none"_s);
    EXPECT_EQ(menu->menu()->actions().size(), m_model->lib().categories.size());
    QString nonClaiming;
    for (const Category& c : m_model->lib().categories) {
        if (!c.claimsTax)
            nonClaiming = c.name;
    }
    ASSERT_FALSE(nonClaiming.isEmpty());
    action(menu->menu(), escapeMnemonic(nonClaiming))->trigger(); // no tax: the claim stays
    settle();
    EXPECT_TRUE(stored().claimTax);
    EXPECT_EQ(menu->title(), nonClaiming);
    emit editor().taxCard()->tax()->valueEdited(500);
    action(menu->menu(), escapeMnemonic(nonClaiming))->trigger();
    settle();
    EXPECT_FALSE(stored().claimTax);
}

// Client and project pickers, a new project on the spot, and the billing row's three states.
TEST_F(ExpenseEditorTest, ClientProjectAndBilling)
{
    openOne();
    PurposeCard* purpose = editor().purposeCard();
    EXPECT_TRUE(purpose->billable()->isEnabled() == false);
    EXPECT_FALSE(purpose->chooseClient()->isHidden());

    purpose->newProject()->click();
    settle();
    ASSERT_EQ(m_model->lib().projects.size(), 1);
    EXPECT_EQ(m_model->lib().projects.first().name, u"New project"_s);
    EXPECT_EQ(stored().projectID, m_model->lib().projects.first().id);
    EXPECT_EQ(m_model->toast().current()->text, u"Project added. Rename it under Clients."_s);

    emit purpose->client()->activated(1);
    settle();
    EXPECT_TRUE(purpose->billable()->isEnabled());
    EXPECT_TRUE(purpose->chooseClient()->isHidden());
    EXPECT_TRUE(purpose->addToInvoice()->isHidden());
    purpose->newProject()->click();
    settle();
    EXPECT_EQ(m_model->lib().projects.last().name, u"Acme & Sons project"_s);
    EXPECT_EQ(m_model->lib().projects.last().clientID, m_client.id);

    purpose->billable()->click();
    settle();
    EXPECT_FALSE(purpose->addToInvoice()->isHidden());
    EXPECT_EQ(purpose->addToInvoice()->text(), u"Add to an invoice for Acme && Sons"_s);
    purpose->addToInvoice()->click();
    EXPECT_EQ(m_model->screen(), Screen::invoices);
    m_model->setScreen(Screen::expenses);
    settle();
    EXPECT_TRUE(purpose->addToInvoice()->isHidden());
    EXPECT_EQ(purpose->rebilledLink()->text(), u"Re-billed on Draft"_s);
}

TEST_F(ExpenseEditorTest, RepeatBankMatchAndDelete)
{
    BankTransaction line;
    line.text = u"UPI/123456789/STATIONERS PVT LTD MUMBAI"_s; // 39 characters
    m_model->changeLib([&line](Library& library) { library.transactions.append(line); });
    openOne([&line](Expense& e) { e.bankTxnID = line.id; });
    BottomRow* bottom = editor().bottomRow();
    EXPECT_EQ(bottom->bankText()->text(), u"Matched to bank: UPI/123456789/STATIONERS PVT L"_s);
    EXPECT_TRUE(bottom->repeats()->isHidden());

    action(bottom->repeat()->menu(), u"Monthly"_s)->trigger();
    settle();
    EXPECT_TRUE(stored().recurringID.has_value());
    EXPECT_TRUE(bottom->repeat()->isHidden());
    EXPECT_FALSE(bottom->repeats()->isHidden());
    bottom->manage()->click();
    EXPECT_EQ(m_model->sheet(), Sheet::recurring());
    m_model->setSheet(std::nullopt);

    bottom->deleteButton()->click();
    EXPECT_TRUE(m_model->lib().expenses.isEmpty());
    EXPECT_EQ(m_model->toast().current()->text, u"Deleted Stationers"_s);
}
