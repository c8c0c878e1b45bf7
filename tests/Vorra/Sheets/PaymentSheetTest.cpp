/*
 * Exercises the sheet that records a payment on an invoice, from the amounts it proposes to the
 * payment that ends up in the books. books() installs an invoice, lets the caller alter it or the
 * library first, and returns its id for opening the sheet. The received amount and the TDS
 * together reduce the balance, and the tests follow how a change in one affects the other, the
 * settlement line and the refusal. Nothing reaches the books until Return or the primary button
 * records it, and a refused payment leaves both the inputs and the books as they were.
 */
#include "SheetBooks.h"
#include "SheetTesting.h"

#include "Books/DocumentStatus.h"
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Fields/PopUpPicker.h"
#include "Pieces/LinkButton.h"
#include "Pieces/VorraButton.h"
#include "Sheets/PaymentSheet.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

class PaymentSheetTest : public SheetTest {
protected:
    // Books with one issued invoice of ₹1,00,000.00 taxable at 18 %: ₹1,18,000.00 due.
    QUuid books(const std::function<void(Library&, Document&)>& change = {})
    {
        Library lib = SheetBooks::indian();
        Document& invoice = SheetBooks::addInvoice(lib, 100'000'00, u"INV-24-25/007"_s);
        // The default change is an empty std::function, and calling that would throw.
        if (change)
            change(lib, invoice);
        const QUuid id = invoice.id;
        model().books().setLib(lib);
        return id;
    }
    MoneyField* field(const QString& name) const { return child<MoneyField>(name); }
    // Selects the old text first, so the proposed amount is replaced and not added to.
    void type(const QString& name, const QString& text)
    {
        QLineEdit* edit = field(name)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle();
    }
    QString settlement() const
    {
        // An empty result means the line is hidden, which the sheet uses when there is nothing to
        // settle.
        auto* line = child<ThemedLabel>(u"settlement"_s);
        return line->isVisible() ? line->text() : QString();
    }
    QString refusal() const
    {
        auto* line = child<ThemedLabel>(u"error"_s);
        return line->isVisible() ? line->text() : QString();
    }
    // Triggers a rate from the button's menu without opening it, since an open menu would block
    // the test. Item 0 is 1 % and item 2 is 10 %.
    void deductAt(int item) { child<QToolButton>(u"deductedAt"_s)->menu()->actions().at(item)->trigger(); }
};

TEST_F(PaymentSheetTest, OpensOnTheBalanceAndTDSReplacesTheAmount)
{
    const QUuid id = books();
    auto* sheet = open<PaymentSheet>(Sheet::payment(id));
    EXPECT_EQ(title(), u"Record a payment"_s);
    EXPECT_EQ(subtitle(), u"INV-24-25/007 · balance ₹1,18,000.00"_s);
    EXPECT_EQ(field(u"received"_s)->value(), 118'000'00);
    EXPECT_EQ(settlement(), u"This settles the invoice."_s);
    EXPECT_TRUE(field(u"tds"_s)->isVisible());
    const QList<QAction*> items = child<QToolButton>(u"deductedAt"_s)->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), u"1% of taxable value"_s);
    EXPECT_EQ(items[2]->text(), u"10% of taxable value"_s);

    deductAt(2);
    // The rate applies to the taxable ₹1,00,000.00, not to the ₹1,18,000.00 with tax: 10 % is
    // ₹10,000.00, and the amount to receive drops to ₹1,08,000.00.
    EXPECT_EQ(field(u"tds"_s)->value(), 10'000'00);
    EXPECT_EQ(field(u"received"_s)->value(), 108'000'00);
    EXPECT_EQ(settlement(), u"This settles the invoice."_s);

    type(u"received"_s, u"50,000"_s);
    // ₹1,18,000.00 less ₹10,000.00 TDS and ₹50,000.00 received leaves ₹58,000.00.
    EXPECT_EQ(settlement(), u"Leaves ₹58,000.00 to pay."_s);
    type(u"tds"_s, u"2,000"_s);
    EXPECT_EQ(field(u"received"_s)->value(), 50'000'00) << "typing a TDS leaves the amount";
    child<LinkButton>(u"fullBalance"_s)->click();
    settle();
    // "Full balance" takes the typed TDS into account: ₹1,18,000.00 less ₹2,000.00.
    EXPECT_EQ(field(u"received"_s)->value(), 116'000'00);

    auto* reference = child<KField>(u"reference"_s);
    reference->lineEdit()->setFocus();
    QTest::keyClicks(reference->lineEdit(), u" UTR 42 "_s);
    press(sheet, Qt::Key_Return);
    ASSERT_TRUE(closed());
    const Document paid = *model().books().lib().document(id);
    ASSERT_EQ(paid.payments.size(), 1);
    EXPECT_EQ(paid.payments[0].amount, 116'000'00);
    EXPECT_EQ(paid.payments[0].tds, 2'000'00);
    // The reference is stored exactly as typed, with its outer spaces.
    EXPECT_EQ(paid.payments[0].reference, u" UTR 42 "_s);
    EXPECT_EQ(paid.payments[0].date, Day(2025, 6, 15));
    EXPECT_EQ(paid.payments[0].method, PaymentMethod::bank);
    // ₹1,16,000.00 received and ₹2,000.00 TDS together cover the ₹1,18,000.00.
    EXPECT_EQ(balance(model().books().lib(), paid), 0);
}

TEST_F(PaymentSheetTest, ARefusalShowsInPlaceAndKeepsTheInputs)
{
    const QUuid id = books();
    auto* sheet = open<PaymentSheet>(Sheet::payment(id));
    type(u"received"_s, u"1,18,000.01"_s);
    // One paisa too much still reads as settling the invoice: this line does not warn of an
    // excess, which is refused when the payment is recorded.
    EXPECT_EQ(settlement(), u"This settles the invoice."_s);
    press(sheet, Qt::Key_Return);
    EXPECT_FALSE(closed());
    EXPECT_EQ(refusal(), u"That’s more than the balance due."_s);
    EXPECT_EQ(field(u"received"_s)->value(), 118'000'01);
    EXPECT_TRUE(model().books().lib().document(id)->payments.isEmpty());

    type(u"received"_s, u"1"_s);
    EXPECT_EQ(refusal(), u"That’s more than the balance due."_s) << "editing does not clear the refusal";
    EXPECT_COLOR(child<ThemedLabel>(u"error"_s)->palette().color(QPalette::WindowText),
        Theme::color(Theme::brick, Theme::Appearance::light));
}

TEST_F(PaymentSheetTest, NothingDueOpensAtZeroAndDisablesRecord)
{
    const QUuid id = books([](Library&, Document& invoice) {
        // The earlier payment covers the full ₹1,18,000.00, so the sheet opens with nothing to
        // propose.
        invoice.payments.append(Payment(Day(2025, 6, 2), 118'000'00, 0, PaymentMethod::upi));
    });
    auto* sheet = open<PaymentSheet>(Sheet::payment(id));
    EXPECT_EQ(field(u"received"_s)->value(), 0);
    EXPECT_TRUE(settlement().isEmpty());
    EXPECT_FALSE(child<VorraButton>(u"primary"_s)->isEnabled());
    press(sheet, Qt::Key_Return);
    EXPECT_FALSE(closed());

    // The received amount is still zero here, so it is the TDS that enables the button.
    type(u"tds"_s, u"1"_s);
    EXPECT_TRUE(child<VorraButton>(u"primary"_s)->isEnabled()) << "a TDS alone can be recorded";
}

TEST_F(PaymentSheetTest, AForeignInvoiceIsPaidInItsCurrencyWithoutTDS)
{
    // books() returns the id of its own rupee invoice, so the lambda hands out the id of the
    // dollar one through this variable.
    QUuid usd;
    books([&usd](Library& lib, Document&) {
        usd = SheetBooks::addInvoice(lib, 2500'00, u"INV-24-25/008"_s, Day(2025, 6, 1), u"USD"_s).id;
    });
    open<PaymentSheet>(Sheet::payment(usd));
    EXPECT_EQ(subtitle(), u"INV-24-25/008 · balance $2,500.00"_s);
    EXPECT_FALSE(field(u"tds"_s)->isVisible());
    EXPECT_EQ(field(u"received"_s)->currency(), u"USD"_s);
    type(u"received"_s, u"1000"_s);
    // The dollar balance equals the line's price of $2,500.00, with no tax added, so $1,000.00
    // leaves $1,500.00.
    EXPECT_EQ(settlement(), u"Leaves $1,500.00 to pay."_s);
}

TEST_F(PaymentSheetTest, SimpleTaxBooksNeverSeeTheTDSRow)
{
    // The invoice is still in rupees, so it is the regime of the books alone that hides the row.
    const QUuid id = books([](Library& lib, Document&) { lib.business.regime = TaxRegime::simple; });
    open<PaymentSheet>(Sheet::payment(id));
    EXPECT_FALSE(field(u"tds"_s)->isVisible());
}

TEST_F(PaymentSheetTest, AnInvoiceThatHasGoneClosesTheSheetWithoutActing)
{
    const QUuid id = books();
    auto* sheet = open<PaymentSheet>(Sheet::payment(id));
    Library lib = model().books().lib();
    // The invoice goes while the sheet is open. The sheet stays, with an empty number and a zero
    // balance, until Return closes it.
    lib.documents.clear();
    model().books().setLib(lib);
    settle();
    EXPECT_EQ(subtitle(), u" · balance ₹0.00"_s);
    type(u"received"_s, u"10"_s);
    // Read after the documents were cleared, so the comparison at the end shows whether Return
    // itself wrote anything.
    const quint64 revision = model().books().revision();
    press(sheet, Qt::Key_Return);
    EXPECT_TRUE(closed());
    EXPECT_EQ(model().books().revision(), revision);
}

TEST_F(PaymentSheetTest, ATDSRateRoundsHalfAMinorUnitAwayFromZero)
{
    // A price of 50 paise makes 1 % come to half a paisa, which must become 1 and not 0.
    const QUuid id = books([](Library&, Document& invoice) { invoice.lines[0].priceMinor = 50; });
    open<PaymentSheet>(Sheet::payment(id));
    deductAt(0);
    EXPECT_EQ(field(u"tds"_s)->value(), 1);
    // The balance is worked out from the books, so the check does not depend on how the tax on 50
    // paise is rounded.
    EXPECT_EQ(field(u"received"_s)->value(), balance(model().books().lib(), *model().books().lib().document(id)) - 1);
}

// A TDS above what is left to pay, typed or chosen as a rate: "Full balance" and the rate leave
// nothing to receive, never a negative amount, and Record says the two are more than the balance.
TEST_F(PaymentSheetTest, ATDSAboveTheBalanceLeavesNothingToReceive)
{
    for (const bool typed : { true, false }) {
        SCOPED_TRACE(typed ? "typed, then Full balance" : "10% of taxable value");
        // ₹3,000.00 left of ₹1,18,000.00.
        const QUuid id = books([](Library&, Document& invoice) {
            invoice.payments.append(Payment(Day(2025, 6, 2), 115'000'00, 0, PaymentMethod::upi));
        });
        auto* sheet = open<PaymentSheet>(Sheet::payment(id));
        if (typed) {
            // ₹3,000.00 less ₹3,486.00 would be minus ₹486.00, which must stop at zero.
            type(u"tds"_s, u"3,486"_s);
            QTest::mouseClick(child<LinkButton>(u"fullBalance"_s), Qt::LeftButton);
            settle();
        } else {
            // The rate still applies to the whole taxable ₹1,00,000.00, not to what is left, so
            // the TDS is ₹10,000.00 against a balance of ₹3,000.00.
            deductAt(2);
        }
        EXPECT_EQ(field(u"tds"_s)->value(), typed ? 3'486'00 : 10'000'00);
        EXPECT_EQ(field(u"received"_s)->value(), 0);
        EXPECT_EQ(settlement(), u"This settles the invoice."_s);
        press(sheet, Qt::Key_Return);
        EXPECT_FALSE(closed());
        EXPECT_EQ(refusal(), u"That’s more than the balance due."_s);
        // The one payment is the ₹1,15,000.00 from the setup; the refused one was not added.
        EXPECT_EQ(model().books().lib().document(id)->payments.size(), 1);
        // A refusal keeps the sheet open, so it is closed here before the next pass sets new books
        // and opens another.
        sheet->close();
        settle();
    }
}
