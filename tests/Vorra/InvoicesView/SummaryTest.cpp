/*
 * Checks the read-only summary of issued documents: totals, facts, payments, credit notes, the
 * void notice and the advice for each kind. Each test first builds its documents through the
 * fixture and DocumentActions, then opens the screen and reads the labels of the pane shown. To
 * look at another document, a test sets the kind and the selected document in the model and calls
 * settle() before it reads the pane again. Widgets are looked up afresh after such a change, so no
 * test relies on an earlier panel still being there.
 */
#include "AppModel/DocumentActions.h"
#include "InvoicesTestSupport.h"

#include "InvoicesView/DocSummary.h"
#include "InvoicesView/DocTexts.h"
#include "InvoicesView/PaymentsPanel.h"
#include "Pieces/LinkButton.h"
#include "Pieces/SymbolButton.h"
#include "Pieces/ThemedLabel.h"

namespace {

// Searches the whole subtree and gives null when no label has the name. The tests use that null to
// show that a label was not created at all, which is a stronger check than its being hidden.
ThemedLabel* label(QWidget* in, const QString& name)
{
    return in->findChild<ThemedLabel*>(name);
}

} // namespace

// An issued invoice in pounds: the total in pounds with its rupee value at the invoice's own rate,
// the facts, and the payments panel with a payment (and its TDS) that can be taken out again.
TEST_F(InvoicesTest, SummaryShowsTotalsFactsAndPayments)
{
    // 1,000.00 pounds with no tax. At the fixture's rate of 105.50 rupees to the pound the home
    // total is 1,05,500.00, and the default term of 15 days puts the due date on 17 June.
    Document invoice = issuedInvoice(3, { line(u"Design"_s, 1'000'00, 0) }, Day(2025, 6, 2));
    ASSERT_EQ(invoice.currency, u"GBP"_s);
    model().books().changeLib([&](Library& library) {
        // 500.00 received plus 100.00 TDS settles 600.00 of the invoice, which leaves the balance
        // of 400.00 checked below.
        Payment payment(Day(2025, 6, 5), 500'00, 100'00, PaymentMethod::bank);
        payment.reference = u"UTR 991"_s;
        recordPayment(library, payment, invoice.id);
    });
    openScreen();
    ASSERT_NE(pane(), nullptr);
    DocSummary* summary = child<DocSummary>(pane(), u"docSummary"_s);
    ASSERT_NE(summary, nullptr);

    EXPECT_EQ(label(summary, u"billedTo"_s)->text(), u"Harbour Ltd"_s);
    EXPECT_EQ(label(summary, u"summaryTotal"_s)->text(), u"£1,000.00"_s);
    EXPECT_EQ(label(summary, u"homeTotal"_s)->text(), u"≈ ₹1,05,500.00"_s);
    EXPECT_EQ(DocSummary::facts(model().books().lib(), invoice),
        (QList<QPair<QString, QString>> { { u"Issued"_s, u"2 Jun 2025"_s }, { u"Due"_s, u"17 Jun 2025"_s },
            { u"Tax"_s, u"Export under LUT (no IGST)"_s } }));
    EXPECT_EQ(summary->findChild<ThemedLabel*>(u"summaryTax"_s), nullptr); // no tax under LUT
    EXPECT_EQ(label(summary, u"standingNote"_s)->isVisible(), true);

    PaymentsPanel* panel = summary->findChild<PaymentsPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(label(panel, u"balance"_s)->text(), u"Balance £400.00"_s);
    EXPECT_EQ(label(panel, u"paymentAmount"_s)->text(), u"£600.00"_s);
    // The date, method and reference lines are matched by their text among all the panel's labels,
    // so their order and object names do not matter here.
    QStringList texts;
    for (QLabel* l : panel->findChildren<QLabel*>())
        texts.append(l->text());
    EXPECT_TRUE(texts.contains(u"5 Jun 2025 · Bank transfer"_s));
    EXPECT_TRUE(texts.contains(u"TDS £100.00 · UTR 991"_s));
    EXPECT_FALSE(texts.contains(u"No payments yet."_s));

    // Taking the payment out: no question, the balance grows back, the archived PDF is written again.
    panel->findChild<SymbolButton*>(u"removePayment"_s)->click();
    settle();
    EXPECT_TRUE(model().books().lib().document(invoice.id)->payments.isEmpty());
    // Found again after the refresh, since the panel held before the click may have been replaced.
    panel = child<DocSummary>(pane(), u"docSummary"_s)->findChild<PaymentsPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(label(panel, u"balance"_s)->text(), u"Balance £1,000.00"_s);
    EXPECT_NE(label(panel, u"noPayments"_s), nullptr);
}

// An issued credit note against the invoice is listed in its panel and opens in the credit-note list;
// voiding the invoice takes the panel away and adds the void notice.
TEST_F(InvoicesTest, SummaryListsCreditNotesAndVoidNotice)
{
    const Document invoice = issuedInvoice(1, { line(u"Design"_s, 10'000'00) }, Day(2025, 6, 2));
    // A false result means the note was made. It is left as the selected document, so its id has
    // to be taken from the selection before the invoice is selected again.
    ASSERT_FALSE(DocumentActions::creditNote(model(), invoice.id, 1'180'00, u"Late delivery"_s));
    const QUuid noteID = *model().selection().selectedDoc();
    // The link's text is compared with the note's number, which is dereferenced below, so the note
    // must have one by then.
    DocumentActions::issue(model(), noteID);
    model().screenState().setDocKind(DocKind::invoice);
    // The invoice still has a balance, so it belongs under this filter. Any filter set here must
    // survive the jump to the credit note.
    model().screenState().setDocFilter(DocFilter::unpaid);
    model().selection().setSelectedDoc(invoice.id);
    openScreen();
    ASSERT_NE(pane(), nullptr);
    PaymentsPanel* panel = child<DocSummary>(pane(), u"docSummary"_s)->findChild<PaymentsPanel*>();
    ASSERT_NE(panel, nullptr);
    // A credit note alone is enough to keep the "no payments" label out of the panel.
    EXPECT_EQ(label(panel, u"noPayments"_s), nullptr);
    // 10,000.00 with 18% tax is 11,800.00; less the credit of 1,180.00, 10,620.00 is still owed.
    EXPECT_EQ(label(panel, u"balance"_s)->text(),
        u"Balance "_s + DocTexts::money(DocMath::total(invoice) - 1'180'00, u"INR"_s));
    LinkButton* link = panel->findChild<LinkButton*>(u"openCreditNote"_s);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), u"Credit note "_s + *model().books().lib().document(noteID)->number);
    link->click();
    settle();
    EXPECT_EQ(model().screenState().docKind(), DocKind::creditNote);
    EXPECT_EQ(model().screenState().docFilter(), DocFilter::unpaid); // the filter stays
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane()->id(), noteID);

    model().screenState().setDocKind(DocKind::invoice);
    model().selection().setSelectedDoc(invoice.id);
    // The unpaid filter is still set, yet the pane must go on showing a document once the invoice
    // is void.
    DocumentActions::voidDoc(model(), invoice.id);
    settle();
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(child<DocSummary>(pane(), u"docSummary"_s)->findChild<PaymentsPanel*>(), nullptr);
    EXPECT_NE(child<DocSummary>(pane(), u"docSummary"_s)->findChild<QWidget*>(u"voidNotice"_s), nullptr);
}

// Each kind says how it is changed in its own words; a credit note names the invoice it is against.
TEST_F(InvoicesTest, SummaryAdvisesEachKindAndNamesTheCreditedInvoice)
{
    const Document invoice = issuedInvoice(1, { line(u"Design"_s, 10'000'00) }, Day(2025, 6, 2));
    Document estimate = draft(DocKind::estimate, 1, { line(u"Design"_s, 10'000'00) });
    DocumentActions::issue(model(), estimate.id);
    ASSERT_FALSE(DocumentActions::creditNote(model(), invoice.id, 1'180'00, u"Late delivery"_s));
    const QUuid noteID = *model().selection().selectedDoc();
    DocumentActions::issue(model(), noteID);
    const Document note = *model().books().lib().document(noteID);
    // The advice below is worded for issued documents, so the test stops here if issuing the note
    // did not go through.
    ASSERT_EQ(note.state, DocState::issued);
    openScreen();

    const struct {
        DocKind kind;
        QUuid id;
        const char16_t* advice;
    } kinds[] = {
        { DocKind::invoice, invoice.id, u"Use a credit note to adjust, or void it and duplicate." },
        { DocKind::estimate, estimate.id, u"To revise an estimate, duplicate it and send the copy." },
        { DocKind::creditNote, noteID, u"To correct a credit note, void it and make a new one from its invoice." },
    };
    for (const auto& kind : kinds) {
        model().screenState().setDocKind(kind.kind);
        model().selection().setSelectedDoc(kind.id);
        settle();
        ASSERT_NE(pane(), nullptr);
        // Makes sure the pane has moved on; otherwise the text checked could belong to the
        // previous document.
        ASSERT_EQ(pane()->id(), kind.id);
        ThemedLabel* standing = label(child<DocSummary>(pane(), u"docSummary"_s), u"standingNote"_s);
        // Compared as UTF-8 strings, which gtest prints as text when they differ.
        EXPECT_EQ(standing->text().toStdString(),
            (u"Issued documents can’t be edited, so what the client received stays on record. "_s
                + QString::fromUtf16(kind.advice))
                .toStdString());
        EXPECT_TRUE(standing->isVisible());
    }

    // The "Against" and "Invoice date" facts are looked up through the note's linked invoice; a
    // credit note has no due date among its facts.
    EXPECT_EQ(DocSummary::facts(model().books().lib(), note),
        (QList<QPair<QString, QString>> { { u"Issued"_s, DocTexts::longDay(note.issueDate) },
            { u"Against"_s, *invoice.number }, { u"Invoice date"_s, u"2 Jun 2025"_s },
            { u"Tax"_s, title(note.supply) } }));
    // A note whose invoice has gone names none.
    Document orphan = note;
    // A fresh id matches no document in the library, so the two invoice facts drop out and only
    // "Issued" and "Tax" remain of the four.
    orphan.linkedID = QUuid::createUuid();
    EXPECT_EQ(DocSummary::facts(model().books().lib(), orphan).size(), 2);
}
