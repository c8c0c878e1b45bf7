/*
 * Drives the credit note sheet through its own widgets, then reads back what it shows and what the
 * books hold. books() installs an invoice that already has a credit note and a payment, and
 * returns the invoice's id for opening the sheet. typeAmount() enters text as key presses, and
 * refusal() reads the error line as a user would see it. The books are set before the sheet opens,
 * because the sheet is given just an id to look up in them.
 */
#include "SheetBooks.h"
#include "SheetTesting.h"

#include "Books/DocMath.h"
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Pieces/VorraButton.h"
#include "Sheets/CreditNoteSheet.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

class CreditNoteSheetTest : public SheetTest {
protected:
    // An invoice of ₹11,800.00 with an issued credit note of ₹1,180.00 and a payment.
    QUuid books()
    {
        Library lib = SheetBooks::indian();
        Document& invoice = SheetBooks::addInvoice(lib, 10'000'00, u"INV-24-25/003"_s);
        invoice.payments.append(Payment(Day(2025, 6, 2), 5'000'00, 0, PaymentMethod::upi));
        // The id is copied now, because appending to lib.documents below may move the documents
        // and leave the invoice reference dangling.
        const QUuid id = invoice.id;
        Document note(DocKind::creditNote, Day(2025, 6, 3), Day(2025, 6, 3));
        note.state = DocState::issued;
        note.number = u"CN-24-25/001"_s;
        note.linkedID = id;
        note.clientID = lib.clients.first().id;
        note.roundOff = false;
        // A quantity of 1000 stands for one unit and 1800 for 18 %: ₹1,000.00 plus ₹180.00 tax
        // makes the ₹1,180.00 credited.
        note.lines.append(Line(u"Discount"_s, 1000, 1'000'00, 1800));
        lib.documents.append(note);
        model().books().setLib(lib);
        return id;
    }
    void typeAmount(const QString& text)
    {
        QLineEdit* edit = child<MoneyField>(u"amount"_s)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle();
    }
    QString refusal() const
    {
        // A hidden line reads as empty, so text kept in an invisible label does not count as a
        // refusal.
        auto* line = child<ThemedLabel>(u"error"_s);
        return line->isVisible() ? line->text() : QString();
    }
};

TEST_F(CreditNoteSheetTest, OffersWhatIsLeftAfterCreditsNotPayments)
{
    const QUuid id = books();
    auto* sheet = open<CreditNoteSheet>(Sheet::creditNote(id));
    EXPECT_EQ(title(), u"Credit note"_s);
    // ₹11,800.00 less the ₹1,180.00 already credited leaves ₹10,620.00. The ₹5,000.00 payment is
    // not taken off.
    EXPECT_EQ(subtitle(), u"Against INV-24-25/003 · up to ₹10,620.00"_s);
    EXPECT_TRUE(child<QRadioButton>(u"amountMode"_s)->isChecked());
    EXPECT_FALSE(child<VorraButton>(u"primary"_s)->isEnabled());
    // With no amount yet the primary button is disabled, and Return must not get round that.
    press(sheet, Qt::Key_Return);
    EXPECT_FALSE(closed());

    typeAmount(u"100"_s);
    EXPECT_TRUE(child<VorraButton>(u"primary"_s)->isEnabled());
    child<QRadioButton>(u"everyLineMode"_s)->click();
    settle();
    EXPECT_FALSE(child<MoneyField>(u"amount"_s)->isVisible());
    typeAmount(QString()); // the hidden amount is kept; the mode alone enables
    EXPECT_TRUE(child<VorraButton>(u"primary"_s)->isEnabled());
}

TEST_F(CreditNoteSheetTest, TooMuchIsRefusedInPlaceAndTheAmountStays)
{
    const QUuid id = books();
    auto* sheet = open<CreditNoteSheet>(Sheet::creditNote(id));
    // One paisa above the ₹10,620.00 that is left, the smallest amount that must be refused.
    typeAmount(u"10,620.01"_s);
    press(sheet, Qt::Key_Return);
    EXPECT_FALSE(closed());
    EXPECT_EQ(refusal(), u"A credit note can’t be more than what’s left on the invoice."_s);
    EXPECT_EQ(child<MoneyField>(u"amount"_s)->value(), 10'620'01);
    // A valid amount does not take the message away by itself; editing leaves the last refusal on
    // show.
    typeAmount(u"5"_s);
    EXPECT_EQ(refusal(), u"A credit note can’t be more than what’s left on the invoice."_s);
}

TEST_F(CreditNoteSheetTest, ADraftNoteIsMadeAndShownInTheInvoicesScreen)
{
    const QUuid id = books();
    auto* sheet = open<CreditNoteSheet>(Sheet::creditNote(id));
    typeAmount(u"1,180"_s);
    auto* reason = child<KField>(u"reason"_s);
    reason->lineEdit()->setFocus();
    QTest::keyClicks(reason->lineEdit(), u"Returned goods"_s);
    press(sheet, Qt::Key_Return);
    ASSERT_TRUE(closed());
    // The new note is appended after the fixture's two documents, so it is the last. The fixture's
    // own note has the same kind, link and total, so the draft state and the reason are what tell
    // the two apart.
    const Document note = model().books().lib().documents.last();
    EXPECT_EQ(note.kind, DocKind::creditNote);
    EXPECT_EQ(note.state, DocState::draft);
    EXPECT_EQ(note.linkedID, id);
    EXPECT_EQ(note.reason, u"Returned goods"_s);
    // The typed amount is the note's total with tax included, not a taxable value that tax is
    // added to.
    EXPECT_EQ(DocMath::total(note), 1'180'00);
    EXPECT_EQ(model().selection().selectedDoc(), note.id);
    EXPECT_EQ(model().screenState().docKind(), DocKind::creditNote);
}

TEST_F(CreditNoteSheetTest, ADocumentThatIsNotAnIssuedInvoiceIsRefused)
{
    Library lib = SheetBooks::indian();
    Document& draft = SheetBooks::addInvoice(lib, 10'000'00, u"INV-24-25/004"_s);
    draft.state = DocState::draft;
    draft.number.reset();
    const QUuid id = draft.id;
    model().books().setLib(lib);
    auto* sheet = open<CreditNoteSheet>(Sheet::creditNote(id));
    // This mode needs no amount, so the button is enabled and Return gets as far as the check of
    // the document.
    child<QRadioButton>(u"everyLineMode"_s)->click();
    press(sheet, Qt::Key_Return);
    EXPECT_FALSE(closed());
    EXPECT_EQ(refusal(), u"That works on invoices only."_s);

    press(sheet, Qt::Key_Escape);
    EXPECT_TRUE(closed());
    // The one document is the draft itself: neither the refusal nor Escape has added a note.
    EXPECT_EQ(model().books().lib().documents.size(), 1);
}
