/*
 * Drives the draft editor through the model and compares what its widgets show with what DocMath
 * computes for the stored document. One test runs a table of tax regimes, places of supply and
 * currencies over a single open screen; the other types into a price field and then clicks the
 * round-off switch. Changes land in the model's books, settle() lets the widgets catch up, and the
 * expected figures come from the document read back out of the books. Amounts are taken from
 * DocMath, so these tests check wiring and display, not the arithmetic.
 */
#include "AppModel/DocumentActions.h"
#include "InvoicesTestSupport.h"

#include "Fields/MoneyField.h"
#include "Fields/QuantityField.h"
#include "InvoicesView/DocEditor.h"
#include "InvoicesView/DocTexts.h"
#include "InvoicesView/LineRow.h"
#include "InvoicesView/LinesEditor.h"
#include "InvoicesView/TaxCard.h"
#include "InvoicesView/TotalsColumn.h"
#include "Money/MoneyFormat.h"
#include "Pieces/SymbolView.h"
#include "Pieces/ThemedLabel.h"
#include "Views/Row.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

struct Shown {
    QStringList labels; // the visible figures' labels, in order
    QStringList values;
};

// Finds each figure by object name: "cgst" gives cgstRow, cgstLabel and cgstValue. isVisible() is
// also false while an ancestor is hidden, so the screen must be open and settled first. The key
// order fixes the order of both lists, and the expected lists must follow it.
Shown figures(const TotalsColumn& totals)
{
    Shown shown;
    for (const QString& key : { u"discount"_s, u"taxable"_s, u"cgst"_s, u"igst"_s, u"otherTax"_s }) {
        if (child<QWidget>(&totals, key + u"Row"_s)->isVisible()) {
            shown.labels.append(child<ThemedLabel>(&totals, key + u"Label"_s)->text());
            shown.values.append(child<ThemedLabel>(&totals, key + u"Value"_s)->text());
        }
    }
    return shown;
}

} // namespace

// Every figure under the lines is the document arithmetic's, in the draft's currency, with the rows
// and labels each regime and place of supply call for.
TEST_F(InvoicesTest, LiveTotalsFollowTheRegimeAndPlaceOfSupply)
{
    // Design is 1.5 units at 12,345.67, which is 18,518.505 before its 10% discount, so it does
    // not fall on a whole minor unit. Print is 3 at 999.99, or 2,999.97, with another tax rate and
    // no discount.
    const QList<Line> lines = [] {
        Line design = line(u"Design"_s, 12'345'67, 1800, 1500);
        design.discountBP = 1000;
        Line print = line(u"Print"_s, 999'99, 1200, 3000);
        return QList<Line> { design, print };
    }();

    const struct {
        const char* name;
        TaxRegime regime;
        QString businessState;
        // Index into the fixture's clients: 0 is in state 29, 1 in 27, 2 in 04, and 3 is abroad
        // and billed in GBP. Paired with businessState it decides whether a supply stays within
        // the state.
        int client;
        bool lut;
        QStringList labels; // besides "Discount"
        // True for the rupee cases; it also selects the wording of the round-off switch.
        bool words;
    } cases[] = {
        { "within the state", TaxRegime::gstIndia, u"29"_s, 0, true, { u"Taxable value"_s, u"CGST + SGST"_s }, true },
        { "between states", TaxRegime::gstIndia, u"29"_s, 1, true, { u"Taxable value"_s, u"IGST"_s }, true },
        { "within a UTGST territory", TaxRegime::gstIndia, u"04"_s, 2, true, { u"Taxable value"_s, u"CGST + UTGST"_s },
            true },
        { "export under LUT", TaxRegime::gstIndia, u"29"_s, 3, true, { u"Subtotal"_s }, false },
        { "export with IGST", TaxRegime::gstIndia, u"29"_s, 3, false, { u"Taxable value"_s, u"IGST"_s }, false },
        { "composition scheme", TaxRegime::gstComposition, u"29"_s, 0, true, { u"Subtotal"_s }, true },
        { "sales tax", TaxRegime::simple, u"29"_s, 0, true, { u"Taxable value"_s, u"VAT"_s }, true },
        { "no tax", TaxRegime::none, u"29"_s, 0, true, { u"Subtotal"_s }, true },
    };
    openScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The business is changed before the draft is made, so the draft is created and updated
        // under this case's regime.
        model().books().changeLib([&](Library& library) {
            library.business.regime = c.regime;
            library.business.stateCode = c.businessState;
            library.business.taxName = u"VAT"_s;
        });
        Document document = draft(DocKind::invoice, c.client, lines);
        document.lut = c.lut;
        DocumentActions::update(model(), document);
        settle();
        // Read back after the update, so the expected figures and the tax treatment come from what
        // the books hold and not from the local copy.
        document = *model().books().lib().document(document.id);
        ASSERT_NE(pane(), nullptr);
        ASSERT_NE(pane()->findChild<DocEditor*>(), nullptr);
        const TotalsColumn& totals = *child<TotalsColumn>(draftLines(), u"totals"_s);
        const DocTotals expected = DocMath::totals(document);
        const QString& currency = document.currency;

        const Shown shown = figures(totals);
        EXPECT_EQ(shown.labels, QStringList { u"Discount"_s } + c.labels);
        // Discount and taxable value are expected in every case. The tax rows follow only when
        // their amount is above zero, appended in the order figures() reads them.
        QStringList values { u"−"_s + DocTexts::money(expected.discount, currency),
            DocTexts::money(expected.taxable, currency) };
        if (expected.tax.cgst > 0)
            values.append(DocTexts::money(expected.tax.cgst + expected.tax.sgst, currency));
        if (expected.tax.igst > 0)
            values.append(DocTexts::money(expected.tax.igst, currency));
        if (expected.tax.other > 0)
            values.append(DocTexts::money(expected.tax.other, currency));
        EXPECT_EQ(shown.values, values);
        EXPECT_EQ(child<ThemedLabel>(&totals, u"totalValue"_s)->text(), DocTexts::money(expected.total, currency));
        EXPECT_EQ(child<ThemedLabel>(&totals, u"totalLabel"_s)->text(), u"Total"_s);
        EXPECT_EQ(child<ThemedLabel>(&totals, u"amountInWords"_s)->isVisible(), c.words);
        if (c.words) {
            EXPECT_EQ(child<ThemedLabel>(&totals, u"amountInWords"_s)->text(),
                MoneyFormat::words(expected.total, Currency::inr()));
        }
        EXPECT_EQ(child<QCheckBox>(&totals, u"roundOff"_s)->text(),
            c.words ? u"Round to whole rupees"_s : u"Round to whole units"_s);
        EXPECT_EQ(child<ThemedLabel>(&totals, u"roundOffAmount"_s)->isVisible(), expected.roundOff != 0);

        // The tax card: under the regular GST regime only, its treatment worked out by the model.
        const TaxCard& tax = *child<TaxCard>(pane(), u"taxCard"_s);
        EXPECT_EQ(tax.isVisible(), c.regime == TaxRegime::gstIndia);
        if (c.regime == TaxRegime::gstIndia) {
            EXPECT_EQ(child<ThemedLabel>(&tax, u"supplyTitle"_s)->text(), title(document.supply));
            EXPECT_EQ(child<SymbolView>(&tax, u"taxSymbol"_s)->symbol(), TaxCard::symbolFor(document.supply));
            // The export text depends on the client being abroad, so it is expected with and
            // without the LUT.
            EXPECT_EQ(child<ThemedLabel>(&tax, u"exportText"_s)->isVisible(), c.client == 3);
            EXPECT_EQ(child<Row>(&tax, u"lutRow"_s)->isVisible(), isZeroRated(document.supply));
        }
        // Each line shows its own taxable value.
        const QList<LineRow*> rows = draftLines()->rows();
        // The loop below indexes both rows, so a wrong count has to end the test here.
        ASSERT_EQ(rows.size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(child<ThemedLabel>(rows.at(i), u"lineAmount"_s)->text(),
                DocTexts::money(expected.lines.at(i).taxable, currency));
    }
}

// A keystroke in a price field stores the draft at once and the totals follow on the next turn.
TEST_F(InvoicesTest, TypingAPriceUpdatesTheTotals)
{
    const Document document = draft(DocKind::invoice, 1, { line(u"Design"_s, 0), line(u"Print"_s, 100'00) });
    openScreen();
    ASSERT_NE(pane(), nullptr);
    // This row and its price field are used again after settle(), so the refresh must keep the
    // row's widgets and not rebuild them.
    LineRow* first = draftLines()->rows().at(0);
    QLineEdit* price = child<MoneyField>(first, u"linePrice"_s)->lineEdit();
    price->setFocus();
    QTest::keyClicks(price, u"1234.5"_s);
    // Read before settle(), which shows that the keystrokes reached the books without waiting for
    // a refresh. It is a copy, so it also keeps the round-off value from before the click further
    // down.
    const std::optional<Document> stored = model().books().lib().document(document.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lines.at(0).priceMinor, 1234'50);
    settle();
    const DocTotals expected = DocMath::totals(*stored);
    const TotalsColumn& totals = *child<TotalsColumn>(draftLines(), u"totals"_s);
    EXPECT_EQ(child<ThemedLabel>(&totals, u"totalValue"_s)->text(), DocTexts::money(expected.total, u"INR"_s));
    // The quantity defaults to 1000 thousandths, that is 1, so the line amount equals the typed
    // price: 1234.5 is stored as 123450 and shown with two decimals, while the field itself keeps
    // the text as typed.
    EXPECT_EQ(child<ThemedLabel>(first, u"lineAmount"_s)->text(), u"₹1,234.50"_s);
    // The caret stays where the typing left it.
    EXPECT_EQ(price->text(), u"1234.5"_s);
    EXPECT_TRUE(price->hasFocus());

    // The round-off switch writes the draft.
    child<QCheckBox>(&totals, u"roundOff"_s)->click();
    EXPECT_EQ(model().books().lib().document(document.id)->roundOff, !stored->roundOff);
}
