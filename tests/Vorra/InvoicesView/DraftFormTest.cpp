/*
 * Drives a draft document's form through its own widgets and checks what reaches the stored books.
 * A test puts a document into the model, opens the screen, finds controls by object name, works
 * them as a user would, then reads the document back from the library and the labels from the
 * pane. Edits land in the library at once, while the widgets catch up in settle(), so assertions
 * on stored data can come straight after an edit and those on labels or visibility mostly follow a
 * settle. After a settle the tests tend to look cards and rows up again instead of relying on a
 * pointer taken before it.
 */
#include "AppModel/DocumentActions.h"
#include "InvoicesTestSupport.h"

#include "Fields/CurrencyPicker.h"
#include "Fields/DayPicker.h"
#include "Fields/KField.h"
#include "Fields/KTextArea.h"
#include "Fields/PopUpPicker.h"
#include "Fields/PullDown.h"
#include "Fields/RateField.h"
#include "Fields/RateMenu.h"
#include "Fields/StatePicker.h"
#include "Fields/ThemedLineEdit.h"
#include "InvoicesView/CurrencyCard.h"
#include "InvoicesView/DocEditor.h"
#include "InvoicesView/HeaderCard.h"
#include "InvoicesView/LineRow.h"
#include "InvoicesView/LinesEditor.h"
#include "InvoicesView/TaxCard.h"
#include "Pieces/LinkButton.h"
#include "Pieces/SymbolButton.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Views/FlowRow.h"
#include "Views/Row.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// Index order is kept, so a comparison with a fixed list checks sorting and filtering together,
// including the placeholder entry at the top.
QStringList entries(const QComboBox& picker)
{
    QStringList out;
    for (int i = 0; i < picker.count(); ++i)
        out.append(picker.itemText(i));
    return out;
}

// isVisible() is true only when every ancestor is shown too, so the screen must be open before
// this is called. Labels come in child order, not by position on screen.
QStringList rowLabels(QWidget* card)
{
    QStringList out;
    for (Row* row : card->findChildren<Row*>()) {
        if (row->isVisible())
            out.append(row->label()->text());
    }
    return out;
}

// setCurrentIndex() doesn't emit activated(), which Qt reserves for a user's choice, so the signal
// is sent by hand to reach the form's handler. The index is set first because a handler may read
// the picker's current entry. An unknown text gives -1 and fails here, but the assertion leaves
// only this helper: the calling test runs on.
void choose(QComboBox& picker, const QString& text)
{
    const int index = picker.findText(text);
    ASSERT_GE(index, 0) << qPrintable(text);
    picker.setCurrentIndex(index);
    emit picker.activated(index);
}

// Triggers the action without popping the menu up, which would wait for input. The text must match
// exactly. The return ends the loop once the handler has run; falling out of the loop means no
// entry matched, and that is the failure.
void chooseMenuItem(QToolButton& button, const QString& text)
{
    for (QAction* action : button.menu()->actions()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    FAIL() << "no item " << qPrintable(text);
}

} // namespace

// The header card of each kind, the client choice and the due-day presets.
TEST_F(InvoicesTest, HeaderCardEditsClientAndDays)
{
    // Both names test the picker's list. "Aardvark Old" would sort first if archived clients were
    // let in, and "acme lower" would come before "Acme Traders" if case were ignored.
    model().books().changeLib([](Library& library) {
        Client archived(u"Aardvark Old"_s);
        archived.archived = true;
        library.clients.append(archived);
        library.clients.append(Client(u"acme lower"_s));
    });
    // No client is set, so the picker starts on its placeholder. Fixed dates keep the day counts
    // below independent of today: 1 April to 16 April is 15 days.
    Document document = draft(DocKind::invoice, std::nullopt, { line(u"Design"_s, 100'00) });
    document.issueDate = Day(2024, 4, 1);
    document.dueDate = Day(2024, 4, 16);
    DocumentActions::update(model(), document);
    openScreen();
    ASSERT_NE(pane(), nullptr);
    HeaderCard& card = *child<HeaderCard>(pane(), u"headerCard"_s);
    EXPECT_EQ(rowLabels(&card), (QStringList { u"Bill to"_s, u"Issue date"_s, u"Due"_s, u"Reference"_s }));
    // In use, by name in code-point order (capitals first); the archived one left out.
    EXPECT_EQ(entries(*card.clientPicker()),
        (QStringList { u"Choose a client"_s, u"Acme Traders"_s, u"Harbour Ltd"_s, u"Nandi Foods"_s, u"Sukhna Labs"_s,
            u"acme lower"_s }));
    EXPECT_EQ(card.clientPicker()->currentText(), u"Choose a client"_s);
    EXPECT_EQ(child<ThemedLabel>(&card, u"dayCount"_s)->text(), u"15 days"_s);

    // Terms count from the issue date, not from the current due date: 1 April plus 30 days is 1
    // May, where counting from 16 April would give 16 May.
    chooseMenuItem(*child<QToolButton>(&card, u"termsMenu"_s), u"30 days"_s);
    EXPECT_EQ(model().books().lib().document(document.id)->dueDate, Day(2024, 5, 1));
    // Moving the issue date leaves the due date alone and only the count changes: 5 April to 1 May
    // is 26 days.
    child<DayPicker>(&card, u"issueDate"_s)->setDate(QDate(2024, 4, 5));
    settle();
    EXPECT_EQ(model().books().lib().document(document.id)->issueDate, Day(2024, 4, 5));
    EXPECT_EQ(model().books().lib().document(document.id)->dueDate, Day(2024, 5, 1));
    EXPECT_EQ(child<ThemedLabel>(&card, u"dayCount"_s)->text(), u"26 days"_s);
    // Brings the due date back to the issue date, 5 April, so the move to 5 May below can only
    // come from the client's terms.
    chooseMenuItem(*child<QToolButton>(&card, u"termsMenu"_s), u"On receipt"_s);
    settle();
    EXPECT_EQ(child<ThemedLabel>(&card, u"dayCount"_s)->text(), u"0 days"_s);

    // A client with its own terms moves an invoice's due day; "Choose a client" clears the client only.
    choose(*card.clientPicker(), u"Acme Traders"_s);
    settle();
    // Choosing the client writes three fields at once: the client, a due date 30 days after 5
    // April, and the place of supply.
    Document stored = *model().books().lib().document(document.id);
    EXPECT_EQ(stored.clientID, client(1).id);
    EXPECT_EQ(stored.dueDate, Day(2024, 5, 5));
    EXPECT_EQ(stored.placeOfSupply, u"27"_s);
    choose(*child<HeaderCard>(pane(), u"headerCard"_s)->clientPicker(), u"Choose a client"_s);
    settle();
    // Clearing the client doesn't undo what choosing it brought in, so the place of supply is
    // still "27".
    stored = *model().books().lib().document(document.id);
    EXPECT_FALSE(stored.clientID.has_value());
    EXPECT_EQ(stored.placeOfSupply, u"27"_s);

    // The stored reference is read with no settle in between: typing writes through to the draft
    // as the keys arrive.
    QTest::keyClicks(child<KField>(child<HeaderCard>(pane(), u"headerCard"_s), u"reference"_s)->lineEdit(), u"PO 7"_s);
    EXPECT_EQ(model().books().lib().document(document.id)->reference, u"PO 7"_s);

    // "New…" opens the clients screen on a new client; the draft keeps its client.
    child<LinkButton>(child<HeaderCard>(pane(), u"headerCard"_s), u"newClient"_s)->click();
    EXPECT_EQ(model().screenState().screen(), Screen::clients);
    EXPECT_EQ(model().books().lib().clients.last().name, u"New client"_s);
    EXPECT_FALSE(model().books().lib().document(document.id)->clientID.has_value());
}

// The same header card serves each kind with other rows: an estimate has "Valid until" for "Due",
// and a credit note has no due row but names its invoice and a reason.
TEST_F(InvoicesTest, HeaderCardOfEstimatesAndCreditNotes)
{
    const Document invoice = issuedInvoice(0, { line(u"Design"_s, 1'000'00) }, Day(2025, 6, 1));
    draft(DocKind::estimate, 0, { line(u"Design"_s, 100'00) });
    openScreen();
    HeaderCard* card = child<HeaderCard>(pane(), u"headerCard"_s);
    EXPECT_EQ(rowLabels(card), (QStringList { u"Prepared for"_s, u"Issue date"_s, u"Valid until"_s, u"Reference"_s }));
    EXPECT_EQ(child<QToolButton>(card, u"termsMenu"_s)->menu()->actions().first()->text(), u"Today"_s);

    // A false result means the credit note was made. The pane then shows it without the screen
    // being opened again, so the card has to be looked up afresh.
    ASSERT_FALSE(DocumentActions::creditNote(model(), invoice.id, std::nullopt, u"Returned"_s));
    settle();
    card = child<HeaderCard>(pane(), u"headerCard"_s);
    EXPECT_EQ(
        rowLabels(card), (QStringList { u"Bill to"_s, u"Issue date"_s, u"Reference"_s, u"Against"_s, u"Reason"_s }));
    // A credit note's client and place of supply can be seen but not changed.
    EXPECT_FALSE(card->clientPicker()->isEnabled());
    EXPECT_EQ(child<ThemedLabel>(card, u"against"_s)->text(), *invoice.number);
    EXPECT_EQ(child<KField>(card, u"reason"_s)->text(), u"Returned"_s);
    EXPECT_EQ(pane()->findChild<KTextArea*>(u"terms"_s), nullptr);
    EXPECT_FALSE(child<StatePicker>(child<TaxCard>(pane(), u"taxCard"_s), u"placeOfSupply"_s)->isEnabled());
}

// The tax card's place of supply and LUT, and the currency card's currency and rate.
TEST_F(InvoicesTest, TaxAndCurrencyCardsEditTheDraft)
{
    const Document document = draft(DocKind::invoice, 0, { line(u"Design"_s, 100'00) });
    openScreen();
    DocEditor* editor = child<DocEditor>(pane(), u"docEditor"_s);
    TaxCard* tax = child<TaxCard>(editor, u"taxCard"_s);
    EXPECT_FALSE(child<CurrencyCard>(editor, u"currencyCard"_s)->isVisible());
    EXPECT_FALSE(child<ThemedLabel>(tax, u"gstinHint"_s)->isVisible());
    EXPECT_EQ(child<ThemedLabel>(tax, u"supplyTitle"_s)->text(), u"Within the state (CGST + SGST)"_s);

    // Entries are found by state code, not by the name shown. As in choose(), activated() has to
    // be emitted by hand after setting the index.
    const int maharashtra = child<StatePicker>(tax, u"placeOfSupply"_s)->findData(u"27"_s);
    child<StatePicker>(tax, u"placeOfSupply"_s)->setCurrentIndex(maharashtra);
    emit child<StatePicker>(tax, u"placeOfSupply"_s)->activated(maharashtra);
    settle();
    // The place of supply alone turns the supply from within the state to between states; the
    // client is the same as before.
    EXPECT_EQ(model().books().lib().document(document.id)->supply, SupplyType::interState);
    EXPECT_EQ(
        child<ThemedLabel>(child<TaxCard>(pane(), u"taxCard"_s), u"supplyTitle"_s)->text(), u"Between states (IGST)"_s);

    // An export client: the export text, the LUT row and, once the ARN is gone, its hint.
    DocumentActions::setClient(model(), client(3).id, document.id);
    model().books().changeLib([](Library& library) { library.business.lutReference.clear(); });
    settle();
    tax = child<TaxCard>(pane(), u"taxCard"_s);
    EXPECT_TRUE(child<ThemedLabel>(tax, u"exportText"_s)->isVisible());
    EXPECT_FALSE(child<StatePicker>(tax, u"placeOfSupply"_s)->isVisible());
    EXPECT_TRUE(child<Row>(tax, u"lutRow"_s)->isVisible());
    EXPECT_TRUE(child<ThemedLabel>(tax, u"lutHint"_s)->isVisible());
    // Switching the LUT off makes it an export with IGST, so the hint goes although the reference
    // is still empty. The row stays, so the choice can be reversed.
    child<QCheckBox>(tax, u"lutToggle"_s)->click();
    settle();
    EXPECT_EQ(model().books().lib().document(document.id)->supply, SupplyType::exportWithIGST);
    EXPECT_FALSE(child<ThemedLabel>(child<TaxCard>(pane(), u"taxCard"_s), u"lutHint"_s)->isVisible());
    EXPECT_TRUE(child<Row>(child<TaxCard>(pane(), u"taxCard"_s), u"lutRow"_s)->isVisible());

    // Pounds at the stored rate; a typed rate is the draft's own; back home, the rate is 1.
    CurrencyCard* currency = child<CurrencyCard>(pane(), u"currencyCard"_s);
    ASSERT_TRUE(currency->isVisible());
    EXPECT_EQ(child<ThemedLabel>(currency, u"ratePer"_s)->text(), u"1 GBP ="_s);
    // Rates are held in millionths: 105'500'000 is 105.50 rupees to the pound, and the 106.25
    // typed below is stored as 106'250'000.
    EXPECT_EQ(child<RateField>(currency, u"rateField"_s)->value(), 105'500'000);
    child<RateField>(currency, u"rateField"_s)->lineEdit()->setFocus();
    // Selecting everything first makes the typed text replace the old rate instead of being added
    // to it.
    child<RateField>(currency, u"rateField"_s)->lineEdit()->selectAll();
    QTest::keyClicks(child<RateField>(currency, u"rateField"_s)->lineEdit(), u"106.25"_s);
    EXPECT_EQ(model().books().lib().document(document.id)->rateMicros, 106'250'000);
    // The library's own rate for pounds must not move when one draft's rate is typed over.
    EXPECT_EQ(model().books().lib().rate(u"GBP"_s), 105'500'000);
    const int usd = child<CurrencyPicker>(currency, u"currencyPicker"_s)->findData(u"USD"_s);
    child<CurrencyPicker>(currency, u"currencyPicker"_s)->setCurrentIndex(usd);
    emit child<CurrencyPicker>(currency, u"currencyPicker"_s)->activated(usd);
    // The rate typed for pounds isn't carried over to dollars; the draft's rate falls to 0.
    EXPECT_EQ(model().books().lib().document(document.id)->rateMicros, 0);
    const int inr = child<CurrencyPicker>(currency, u"currencyPicker"_s)->findData(u"INR"_s);
    child<CurrencyPicker>(currency, u"currencyPicker"_s)->setCurrentIndex(inr);
    emit child<CurrencyPicker>(currency, u"currencyPicker"_s)->activated(inr);
    settle();
    EXPECT_EQ(model().books().lib().document(document.id)->rateMicros, 1'000'000);
    currency = child<CurrencyCard>(pane(), u"currencyCard"_s);
    EXPECT_TRUE(currency->isVisible()); // the client is still foreign
    EXPECT_FALSE(child<RateField>(currency, u"rateField"_s)->isVisible());

    // No supplier state: the GSTIN hint, whatever the draft.
    model().books().changeLib([](Library& library) { library.business.stateCode.reset(); });
    settle();
    EXPECT_TRUE(child<ThemedLabel>(child<TaxCard>(pane(), u"taxCard"_s), u"gstinHint"_s)->isVisible());
}

// Adding lines blank, from the catalogue and from billable expenses, and taking them off again.
TEST_F(InvoicesTest, LinesAreAddedAndRemoved)
{
    QUuid older;
    // Two expenses a day apart, so the order in which they are added can be checked. The button's
    // count of 2 depends on their client being the draft's own.
    model().books().changeLib([&](Library& library) {
        for (int i = 0; i < 2; ++i) {
            Expense expense(Day(2025, 5, 10 + i));
            expense.vendor = u"Courier"_s;
            expense.amount = 500'00;
            expense.billable = true;
            expense.clientID = library.clients.at(1).id;
            library.expenses.append(expense);
            if (i == 0)
                older = expense.id;
        }
    });
    // A line with no name and a price of 0 counts as blank, which is what the catalogue step below
    // relies on.
    const Document document = draft(DocKind::invoice, 1, { Line(QString(), 1000, 0, 1800) });
    openScreen();
    LinesEditor* lines = draftLines();
    ASSERT_TRUE(child<VorraButton>(lines, u"addBillable"_s)->isVisible());
    EXPECT_EQ(child<VorraButton>(lines, u"addBillable"_s)->text(), u"Add 2 billable expenses"_s);
    EXPECT_TRUE(child<QToolButton>(lines, u"fromCatalogue"_s)->isVisible());
    EXPECT_EQ(child<QToolButton>(lines, u"fromCatalogue"_s)->menu()->actions().first()->text(),
        u"Logo design · ₹25,000.00"_s);

    child<VorraButton>(lines, u"addLine"_s)->click();
    EXPECT_EQ(model().books().lib().document(document.id)->lines.size(), 2); // a blank line never removes one
    // Taking a catalogue item clears out both blank lines, so the count goes from 2 to 1, not to
    // 3.
    child<QToolButton>(lines, u"fromCatalogue"_s)->menu()->actions().first()->trigger();
    Document stored = *model().books().lib().document(document.id);
    ASSERT_EQ(stored.lines.size(), 1); // the blank lines went
    EXPECT_EQ(stored.lines.first().name, u"Logo design"_s);
    EXPECT_EQ(stored.lines.first().hsn, u"998391"_s);
    EXPECT_EQ(stored.lines.first().priceMinor, 25'000'00);

    child<VorraButton>(lines, u"addBillable"_s)->click();
    settle();
    stored = *model().books().lib().document(document.id);
    // The catalogue line stays first and the two expenses follow it, the older one at index 1.
    ASSERT_EQ(stored.lines.size(), 3);
    EXPECT_EQ(stored.lines.at(1).expenseID, older);
    lines = draftLines();
    EXPECT_FALSE(child<VorraButton>(lines, u"addBillable"_s)->isVisible());
    ASSERT_EQ(lines->rows().size(), 3);
    EXPECT_FALSE(child<QWidget>(lines->rows().at(0), u"rebilledMark"_s)->isVisible());
    EXPECT_TRUE(child<QWidget>(lines->rows().at(1), u"rebilledMark"_s)->isVisible());

    // Removing a re-billed line makes its expense billable again.
    child<SymbolButton>(lines->rows().at(1), u"removeLine"_s)->click();
    settle();
    EXPECT_EQ(model().books().lib().document(document.id)->lines.size(), 2);
    EXPECT_FALSE(model().books().lib().expense(older)->rebilledInvoiceID.has_value());
    // One, not two: the other expense is still on the draft.
    EXPECT_EQ(child<VorraButton>(draftLines(), u"addBillable"_s)->text(), u"Add 1 billable expense"_s);
}

// The draft's pull-down menus ("Terms", "From Catalogue", a line's rate and discount) draw their
// text and chevron one way.
TEST_F(InvoicesTest, DraftMenusDrawOneChevron)
{
    draft(DocKind::invoice, 0, { line(u"Design"_s, 1'000'00, 1800, 2000) });
    openScreen();
    LineRow* row = draftLines()->rows().first();
    // Each menu is found as a plain QToolButton and then cast, so a button of another class fails
    // with its object name in the message.
    for (QToolButton* menu :
        { child<QToolButton>(pane(), u"termsMenu"_s), child<QToolButton>(draftLines(), u"fromCatalogue"_s),
            child<QToolButton>(row, u"lineRate"_s), child<QToolButton>(row, u"lineDiscount"_s) })
        EXPECT_NE(qobject_cast<PullDown*>(menu), nullptr) << qPrintable(menu->objectName());
}

// A line row's controls write their fields; what shows follows the regime and the line.
TEST_F(InvoicesTest, LineRowEditsItsLine)
{
    // The last argument is the quantity in thousandths: 2000 is 2, as the amount further down
    // shows.
    const Document document = draft(DocKind::invoice, 0, { line(u"Design"_s, 1'000'00, 1800, 2000) });
    openScreen();
    LineRow* row = draftLines()->rows().first();
    EXPECT_EQ(child<RateMenu>(row, u"lineRate"_s)->face(), u"GST 18%"_s);
    EXPECT_EQ(child<QToolButton>(row, u"lineDiscount"_s)->text(), u"Discount"_s);
    ASSERT_NE(row->findChild<HSNField*>(), nullptr);
    // rgb() leaves transparency out, so only the colour itself is compared here.
    EXPECT_EQ(
        child<HSNField>(row, u"lineHSN"_s)->outline().rgb(), Theme::color(Theme::coin, row).rgb()); // empty: amber

    chooseMenuItem(*child<QToolButton>(row, u"lineDiscount"_s), u"10% off"_s);
    settle();
    // Discounts and tax rates are in hundredths of a percent: 10% is 1000, and the 750 below reads
    // as 7.5%.
    EXPECT_EQ(model().books().lib().document(document.id)->lines.first().discountBP, 1000);
    row = draftLines()->rows().first();
    // 2,000.00 less 200.00 gives 1,800.00; the gross would read 2,000.00, and adding 18% tax
    // 2,124.00.
    EXPECT_EQ(child<QToolButton>(row, u"lineDiscount"_s)->text(), u"−10%"_s);
    // 2 × 1,000.00 less 10 %: the taxable value, not the gross and not with tax.
    EXPECT_EQ(child<ThemedLabel>(row, u"lineAmount"_s)->text(), u"₹1,800.00"_s);
    EXPECT_EQ(LineRow::discountLabel(750), u"−7.5%"_s);
    // A negative discount counts as none and gives the plain caption.
    EXPECT_EQ(LineRow::discountLabel(-5), u"Discount"_s);

    QTest::keyClicks(child<HSNField>(row, u"lineHSN"_s)->lineEdit(), u"9983"_s);
    EXPECT_EQ(model().books().lib().document(document.id)->lines.first().hsn, u"9983"_s);
    // With a code typed in, the outline goes from amber to the ordinary rule colour, with no
    // settle needed.
    EXPECT_EQ(child<HSNField>(row, u"lineHSN"_s)->outline(), Theme::color(Theme::ruleStrong, row));
    QTest::keyClicks(row->nameField(), u" and build"_s);
    QTest::keyClicks(child<ThemedLineEdit>(row, u"lineUnit"_s), u"x"_s);
    const Line stored = model().books().lib().document(document.id)->lines.first();
    EXPECT_EQ(stored.name, u"Design and build"_s);
    // The keys add to what is already there, so the line's unit was "nos" before the "x".
    EXPECT_EQ(stored.unit, u"nosx"_s);

    // The tax controls go under the amounts when the row is too narrow for both on one line.
    const auto oneLine = [&] {
        settle();
        FlowRow* controls = child<FlowRow>(draftLines()->rows().first(), u"lineControls"_s);
        return controls->itemAt(0)->geometry().top() == controls->itemAt(1)->geometry().top();
    };
    EXPECT_FALSE(oneLine()); // an editor column of about 420 pixels
    // Hiding the preview gives the editor column more room; showing it again must wrap the
    // controls once more, so the layout is checked in both directions.
    model().screenState().setShowPreview(false);
    EXPECT_TRUE(oneLine());
    model().screenState().setShowPreview(true);
    EXPECT_FALSE(oneLine());

    // Outside India: no HSN/SAC box and a bare rate; with no tax charged, no rate at all.
    model().books().changeLib([](Library& library) { library.business.regime = TaxRegime::simple; });
    settle();
    row = draftLines()->rows().first();
    // Under the simple regime the HSN/SAC box doesn't exist at all, whereas the rate menu below
    // still exists with no tax charged and is merely hidden.
    EXPECT_EQ(row->findChild<HSNField*>(), nullptr);
    EXPECT_EQ(child<RateMenu>(row, u"lineRate"_s)->face(), u"18%"_s);
    EXPECT_TRUE(child<RateMenu>(row, u"lineRate"_s)->isVisible());
    model().books().changeLib([](Library& library) { library.business.regime = TaxRegime::none; });
    settle();
    row = draftLines()->rows().first();
    EXPECT_FALSE(child<RateMenu>(row, u"lineRate"_s)->isVisible());
    EXPECT_TRUE(child<QToolButton>(row, u"lineDiscount"_s)->isVisible());
    // Hiding the rate doesn't wipe it: the line keeps its 18% in the books.
    EXPECT_EQ(model().books().lib().document(document.id)->lines.first().taxBP, 1800);
}
