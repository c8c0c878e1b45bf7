/*
 * Checks which expenses the re-bill sheet offers for a client and what it writes when they are
 * billed. The tests put a library into the books, open the sheet for one client, and press Return
 * with some, none or all of the boxes ticked; a successful billing is read back as the last
 * document. Amounts are in hundredths, so 450'00 is 450.00.
 */
#include "SheetBooks.h"
#include "SheetTesting.h"

#include "Pieces/VorraButton.h"
#include "Sheets/RebillSheet.h"

#include <QCheckBox>

using namespace Qt::Literals::StringLiterals;

class RebillSheetTest : public SheetTest {
protected:
    // Files the expense under the library's first client, so the library needs one at the time of
    // the call.
    Expense billable(const Library& lib, const Day& day, const QString& vendor, qint64 amount, qint64 tax = 0)
    {
        Expense e(day);
        e.vendor = vendor;
        e.amount = amount;
        e.tax = tax;
        e.billable = true;
        e.clientID = lib.clients.first().id;
        return e;
    }
    QList<QCheckBox*> boxes() const { return m_sheet->findChildren<QCheckBox*>(); }
    // Joins a box's text with the first label beside it. This works as long as each box has a
    // parent of its own; a shared parent would give the rows the same amount.
    QStringList rows() const
    {
        QStringList all;
        for (QCheckBox* box : boxes()) {
            const QList<ThemedLabel*> amounts = box->parentWidget()->findChildren<ThemedLabel*>();
            all.append(box->text() + u" | "_s + (amounts.isEmpty() ? QString() : amounts.first()->text()));
        }
        return all;
    }
};

TEST_F(RebillSheetTest, ListsTheClientsUnbilledExpensesAllTickedAndBillsTheTickedOnes)
{
    Library lib = SheetBooks::indian();
    Client other(u"Saffron Foods"_s);
    lib.clients.append(other);
    Expense taxi = billable(lib, Day(2025, 6, 3), u"Uber"_s, 450'00);
    Expense hotel = billable(lib, Day(2025, 5, 7), u"Taj & Co"_s, 11'800'00, 1'800'00); // cost less the tax
    Expense dinner = billable(lib, Day(2025, 6, 3), u"Dinner"_s, 2'000'00, 360'00);
    dinner.claimTax = false; // its whole amount
    Expense abroad = billable(lib, Day(2025, 6, 4), QString(), 12'50);
    abroad.currency = u"USD"_s;
    Expense billed = billable(lib, Day(2025, 6, 1), u"Billed"_s, 100);
    billed.rebilledInvoiceID = QUuid::createUuid();
    Expense notBillable = billable(lib, Day(2025, 6, 1), u"Own"_s, 100);
    notBillable.billable = false;
    Expense elsewhere = billable(lib, Day(2025, 6, 1), u"Other client"_s, 100);
    elsewhere.clientID = other.id;
    for (const Expense& e : { taxi, hotel, dinner, abroad, billed, notBillable, elsewhere })
        lib.expenses.append(e);
    model().books().setLib(lib);

    auto* sheet = open<RebillSheet>(Sheet::rebill(lib.clients.first().id));
    EXPECT_EQ(title(), u"Re-bill expenses"_s);
    EXPECT_EQ(subtitle(), u"To Monsoon Media"_s);
    // Sorted by day, and the two of 3 June stay in stored order. The doubled ampersand is how a
    // check box shows one, since a single one marks a shortcut key. Tax comes off where it is
    // claimed: 11,800 less 1,800 gives 10,000, while the dinner keeps its full 2,000.
    EXPECT_EQ(rows(),
        QStringList({ u"7 May · Taj && Co | ₹10,000.00"_s, u"3 Jun · Uber | ₹450.00"_s, u"3 Jun · Dinner | ₹2,000.00"_s,
            u"4 Jun ·  | $12.50"_s }));
    for (QCheckBox* box : boxes())
        EXPECT_TRUE(box->isChecked());

    for (QCheckBox* box : boxes())
        box->click();
    EXPECT_FALSE(child<VorraButton>(u"primary"_s)->isEnabled());
    // Ticked in reverse of the list, so the order of the draft's lines can't come from the order
    // of the clicks.
    boxes()[2]->click();
    boxes()[0]->click();
    EXPECT_TRUE(child<VorraButton>(u"primary"_s)->isEnabled());
    press(sheet, Qt::Key_Return);
    ASSERT_TRUE(closed());

    const Document draft = model().books().lib().documents.last();
    EXPECT_EQ(draft.kind, DocKind::invoice);
    EXPECT_EQ(draft.state, DocState::draft);
    ASSERT_EQ(draft.lines.size(), 2);
    EXPECT_EQ(draft.lines[0].expenseID, hotel.id) << "oldest first";
    EXPECT_EQ(draft.lines[1].expenseID, dinner.id);
    EXPECT_EQ(model().books().lib().expense(taxi.id)->rebilledInvoiceID, std::nullopt);
}

TEST_F(RebillSheetTest, NothingToBillLeavesAddDisabled)
{
    model().books().setLib(SheetBooks::indian());
    auto* sheet = open<RebillSheet>(Sheet::rebill(model().books().lib().clients.first().id));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_FALSE(child<VorraButton>(u"primary"_s)->isEnabled());
    // Return acts through the primary button, which is disabled here, so the sheet stays open;
    // Escape still closes it.
    press(sheet, Qt::Key_Return);
    EXPECT_FALSE(closed());
    press(sheet, Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(model().books().lib().documents.isEmpty());
}

TEST_F(RebillSheetTest, AClientThatHasGoneClosesTheSheetWithoutBilling)
{
    Library lib = SheetBooks::indian();
    lib.expenses.append(billable(lib, Day(2025, 6, 3), u"Uber"_s, 450'00));
    // The id is read and the expense made before the clients are cleared, since both need the
    // first client.
    const QUuid client = lib.clients.first().id;
    lib.clients.clear();
    model().books().setLib(lib);
    auto* sheet = open<RebillSheet>(Sheet::rebill(client));
    EXPECT_EQ(subtitle(), u"To "_s);
    EXPECT_EQ(boxes().size(), 1) << "the expenses filed under the client are still listed";
    press(sheet, Qt::Key_Return);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(model().books().lib().documents.isEmpty());
}
