/*
 * Takes documents through their life by way of DocumentActions: payment, voiding, deletion with
 * Undo, duplication, conversion, answers to estimates and credit notes. Recording a payment and
 * making a credit note return the reason for a refusal, or nothing on success, while voiding and
 * deleting report through the toast. New documents are reached through the selection, which the
 * actions move to them. Undo is a function held by the toast; it works on the books as they are
 * when it is pressed, not on a saved copy of them.
 */
#include "AppModel/DocumentActions.h"
#include "DocumentModelTest.h"

#include "Books/DocumentIndex.h"
#include "Books/Expenses.h"

// An invoice of 1,000.00 + 18 % GST = 1,180.00 (118000 minor units).

TEST_F(DocumentModelTest, PaymentsSettleTheBalanceOrAreRefusedWithNothingRecorded)
{
    // Amount and TDS together are held against the balance of 118000. 108000 + 10000 settles it
    // exactly, 50000 leaves 68000 open, and 118001 + 0 or 118000 + 1 is one minor unit too many
    // and refused.
    const struct {
        const char* name;
        qint64 amount;
        qint64 tds;
        std::optional<QString> refusal;
        QString toast;
    } cases[] = {
        { "part", 50000, 0, std::nullopt, u"Payment recorded"_s },
        { "exact", 118000, 0, std::nullopt, u"INV/25-26/00%1 is paid in full"_s },
        { "tds settles", 108000, 10000, std::nullopt, u"INV/25-26/00%1 is paid in full"_s },
        { "one more", 118001, 0, u"That’s more than the balance due."_s, QString() },
        { "tds over", 118000, 1, u"That’s more than the balance due."_s, QString() },
    };
    // Each row issues a fresh invoice, so this count is also the last digit of its number: the
    // second row expects INV/25-26/002 and the third 003.
    int issued = 0;
    for (const auto& c : cases) {
        const QUuid id = issuedInvoice(100000);
        ++issued;
        // Without this, the "paid in full" toast of the third row would still be there when the
        // fourth checks that a refusal shows none.
        m_model->toast().dismiss();
        const Library before = m_model->books().lib();
        EXPECT_EQ(DocumentActions::recordPayment(
                      *m_model, Payment({ 2025, 6, 12 }, c.amount, c.tds, PaymentMethod::bank), id),
            c.refusal)
            << c.name;
        if (c.refusal) {
            // The whole library is compared, so a refused payment may not leave a trace anywhere
            // in the books.
            EXPECT_TRUE(m_model->books().lib() == before) << c.name;
            EXPECT_FALSE(m_model->toast().current()) << c.name;
        } else {
            EXPECT_EQ(document(id).payments.size(), 1) << c.name;
            // The text for a part payment has no place marker, and calling arg() on it would make
            // Qt log a warning.
            EXPECT_EQ(toastText(), c.toast.contains(u'%') ? c.toast.arg(issued) : c.toast) << c.name;
            EXPECT_EQ(toastSymbol(), u"banknote"_s) << c.name;
        }
    }
}

// A draft invoice, an estimate, a credit note, a void invoice and an id not in the books are
// turned away with the same words.
TEST_F(DocumentModelTest, PaymentsOnAnythingButAnIssuedInvoiceAreRefused)
{
    const QUuid invoice = issuedInvoice(100000);
    // No returned text means success, and the new note is then the selected document. The
    // selection has to be read before a later action moves it.
    ASSERT_FALSE(DocumentActions::creditNote(*m_model, invoice, 1000, u"Discount"_s));
    const QUuid note = *m_model->selection().selectedDoc();
    const QUuid voided = issuedInvoice(100000);
    DocumentActions::voidDoc(*m_model, voided);
    const QUuid ids[] = { draft(DocKind::invoice, nandi().id, 1000), draft(DocKind::estimate, nandi().id, 1000), note,
        voided, QUuid::createUuid() };
    for (const QUuid& id : ids) {
        EXPECT_EQ(DocumentActions::recordPayment(*m_model, Payment({ 2025, 6, 12 }, 100, 0, PaymentMethod::cash), id),
            u"That works on invoices only."_s);
    }
}

// Voiding depends on the answer to a question, which the fixture records and answers with
// m_confirmAnswer. Declining must leave the books untouched, and accepting also renews the
// archived PDF.
TEST_F(DocumentModelTest, VoidingAsksFirstAndStampsTheArchive)
{
    const QUuid id = issuedInvoice(100000);
    const QString number = *document(id).number;
    m_confirmAnswer = false;
    const quint64 before = m_model->books().revision();
    DocumentActions::voidDoc(*m_model, id);
    ASSERT_EQ(m_questions.size(), 1);
    EXPECT_EQ(m_questions[0].title, u"Void "_s + number + u"?"_s);
    EXPECT_EQ(m_questions[0].message,
        u"It keeps its number, is stamped VOID and drops out of every total. This can’t be undone."_s);
    EXPECT_EQ(m_questions[0].button, u"Void"_s);
    EXPECT_EQ(m_questions[0].risk, Question::Risk::loses);
    EXPECT_EQ(m_model->books().revision(), before); // declined: not even a save
    EXPECT_EQ(document(id).state, DocState::issued);

    m_confirmAnswer = true;
    const QString archive = DocumentActions::archivePDF(*m_model, id).value();
    // The archive is taken away so that finding it again later proves voiding wrote a new one, not
    // that the old one was still lying there.
    QFile::remove(archive);
    DocumentActions::voidDoc(*m_model, id);
    EXPECT_EQ(document(id).state, DocState::void_);
    EXPECT_EQ(toastText(), number + u" is void"_s);
    EXPECT_EQ(toastSymbol(), u"xmark.seal"_s);
    // The archive has to be waited for; looking for the file straight after voidDoc could come too
    // early.
    waitForArchives();
    EXPECT_TRUE(QFileInfo::exists(archive));

    // A second void changes nothing and is answered with a toast.
    DocumentActions::voidDoc(*m_model, id);
    EXPECT_EQ(toastText(), u"That’s already void."_s);
    const QUuid draftID = draft(DocKind::invoice, nandi().id, 1000);
    DocumentActions::voidDoc(*m_model, draftID);
    // A draft has no number yet, so the question names it "Draft" instead.
    EXPECT_EQ(m_questions.last().title, u"Void Draft?"_s);
    EXPECT_EQ(toastText(), u"Only drafts can be changed this way."_s);
    EXPECT_EQ(document(draftID).state, DocState::draft);
}

// Deleting takes the draft out at once and puts an Undo on the toast. Undos stack: the latest is
// offered first, and pressing it brings back the one beneath.
TEST_F(DocumentModelTest, DeletingADraftMovesTheSelectionAndOffersUndo)
{
    const QUuid older = draft(DocKind::invoice, nandi().id, 1000, { 2025, 6, 1 });
    const QUuid newer = draft(DocKind::invoice, nandi().id, 1000, { 2025, 6, 2 });
    m_model->selection().setSelectedDoc(older);
    DocumentActions::deleteDraft(*m_model, newer); // not selected: the selection stays
    EXPECT_EQ(m_model->selection().selectedDoc(), older);
    EXPECT_EQ(toastText(), u"Draft deleted"_s);
    EXPECT_EQ(m_model->toast().current()->action, u"Undo"_s);
    DocumentActions::deleteDraft(*m_model, older); // the only one left
    EXPECT_FALSE(m_model->selection().selectedDoc());
    EXPECT_TRUE(m_model->docs().isEmpty());

    // This undoes the deletion of the older draft, which was the later of the two. It also selects
    // the draft again, while the newer one stays deleted until its own Undo is pressed.
    m_model->toast().pressAction();
    EXPECT_EQ(m_model->selection().selectedDoc(), older);
    EXPECT_TRUE(m_model->books().lib().document(older));
    EXPECT_FALSE(m_model->books().lib().document(newer));
    // The first delete's Undo was on offer beneath the second's: it comes back next.
    ASSERT_TRUE(m_model->toast().offersUndo());
    m_model->toast().pressAction();
    EXPECT_EQ(m_model->selection().selectedDoc(), newer);
    EXPECT_EQ(m_model->docs().size(), 2);

    // An issued document is refused with an explanation, and that toast carries no Undo since
    // nothing was deleted.
    const QUuid issued = issuedInvoice(1000);
    DocumentActions::deleteDraft(*m_model, issued);
    EXPECT_EQ(toastText(), u"Issued documents keep their number. Void it instead, so the series has no gaps."_s);
    EXPECT_FALSE(m_model->toast().current()->action);
}

TEST_F(DocumentModelTest, ADeletedDraftsToastSaysWhichDraftItWas)
{
    // The text stays "Draft deleted"; a screen reader hears which one, as the list names it.
    const struct {
        DocKind kind;
        std::optional<QUuid> client;
        qint64 price;
        QString said;
    } cases[] = {
        { DocKind::invoice, nandi().id, 1000, u"Draft deleted: invoice for Nandi Foods, ₹11.80"_s },
        { DocKind::estimate, std::nullopt, 250000, u"Draft deleted: estimate with no client, ₹2,950.00"_s },
        { DocKind::creditNote, acme().id, 100, u"Draft deleted: credit note for "_s + acme().name + u", ₹1.18"_s },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.said.toStdString());
        DocumentActions::deleteDraft(*m_model, draft(row.kind, row.client, row.price));
        ASSERT_TRUE(m_model->toast().current());
        EXPECT_EQ(m_model->toast().current()->text, u"Draft deleted"_s);
        EXPECT_EQ(m_model->toast().current()->said, row.said);
        EXPECT_TRUE(m_model->toast().offersUndo());
    }
}

// Undo puts back one draft and its links to expenses; it does not restore the books as they were
// before the deletion, which would lose edits made in between.
TEST_F(DocumentModelTest, UndoOfADraftDeleteKeepsWhatChangedSince)
{
    Expense taxi(Day(2025, 6, 3));
    taxi.vendor = u"City Taxi"_s;
    taxi.amount = 45000;
    m_model->books().changeLib([&taxi](Library& library) { upsert(library, taxi); });
    DocumentActions::rebill(*m_model, { taxi.id }, nandi().id);
    const QUuid id = *m_model->selection().selectedDoc();
    // The place in the books is noted because it decides ties in the list and which draft rebill
    // picks first, so Undo has to put the draft back there and not at the end.
    const qsizetype position = documentIndex(m_model->books().lib(), id);
    const QUuid other = draft(DocKind::invoice, acme().id, 1000);

    DocumentActions::deleteDraft(*m_model, id);
    // Deleting the draft frees its expense to be billed again; pressing Undo ties the two together
    // once more.
    EXPECT_FALSE(m_model->books().lib().expense(taxi.id)->rebilledInvoiceID);
    // An edit made between the deletion and the Undo. It must still be there afterwards.
    Document edited = document(other);
    edited.reference = u"kept"_s;
    DocumentActions::update(*m_model, edited);
    m_model->toast().pressAction();

    EXPECT_EQ(document(other).reference, u"kept"_s);
    EXPECT_EQ(documentIndex(m_model->books().lib(), id), position);
    EXPECT_EQ(document(id).lines.size(), 1);
    EXPECT_EQ(m_model->books().lib().expense(taxi.id)->rebilledInvoiceID, id);
    EXPECT_EQ(m_model->selection().selectedDoc(), id);
}

// An old Undo can meet books that have moved on. An expense must not end up on two invoices, and a
// draft must not land in another library.
TEST_F(DocumentModelTest, UndoLeavesOutLinesOfExpensesBilledElsewhereAndOtherLibraries)
{
    Expense taxi(Day(2025, 6, 3));
    taxi.vendor = u"City Taxi"_s;
    m_model->books().changeLib([&taxi](Library& library) { upsert(library, taxi); });
    DocumentActions::rebill(*m_model, { taxi.id }, nandi().id);
    const QUuid id = *m_model->selection().selectedDoc();
    DocumentActions::deleteDraft(*m_model, id);
    // The function is kept aside because the next rebill shows a toast of its own, and Undo is to
    // be run after that.
    const auto undo = m_model->toast().onAction();
    DocumentActions::rebill(*m_model, { taxi.id }, acme().id); // billed again while the Undo is still on offer
    const QUuid elsewhere = *m_model->selection().selectedDoc();
    undo();
    ASSERT_TRUE(m_model->books().lib().document(id));
    // The draft itself comes back, but its one line is left out as Acme's draft now bills the
    // taxi. The expense goes on pointing at that draft.
    EXPECT_TRUE(document(id).lines.isEmpty());
    EXPECT_EQ(m_model->books().lib().expense(taxi.id)->rebilledInvoiceID, elsewhere);

    // After another library was opened, Undo puts nothing into it.
    DocumentActions::deleteDraft(*m_model, id);
    const auto late = m_model->toast().onAction();
    // Loading replaces the books beneath the Undo still held, which must notice this and do
    // nothing.
    m_model->load(tempPath(u"Other"_s));
    late();
    EXPECT_TRUE(m_model->books().lib().documents.isEmpty());
}

// Duplicating and converting both select the draft they make and switch the list so that it can be
// seen there.
TEST_F(DocumentModelTest, DuplicateAndConvertSelectTheNewDraft)
{
    const QUuid invoice = issuedInvoice(100000);
    ASSERT_FALSE(DocumentActions::creditNote(*m_model, invoice, std::nullopt, u"Returned"_s));
    const QUuid note = *m_model->selection().selectedDoc();
    EXPECT_EQ(m_model->screenState().docKind(), DocKind::creditNote);

    // A new draft would be hidden under the paid filter, so duplicating has to set it back to all.
    m_model->screenState().setDocFilter(DocFilter::paid);
    m_model->toast().dismiss();
    DocumentActions::duplicate(*m_model, note);
    const Document copy = document(*m_model->selection().selectedDoc());
    // The copy of a credit note is an ordinary draft invoice, not another credit note.
    EXPECT_EQ(copy.kind, DocKind::invoice);
    EXPECT_EQ(copy.state, DocState::draft);
    EXPECT_EQ(m_model->screenState().docKind(), DocKind::invoice);
    EXPECT_EQ(m_model->screenState().docFilter(), DocFilter::all);
    EXPECT_FALSE(m_model->toast().current());

    const QUuid estimate = draft(DocKind::estimate, nandi().id, 1000);
    m_model->screenState().setDocKind(DocKind::estimate);
    DocumentActions::convert(*m_model, estimate);
    const Document made = document(*m_model->selection().selectedDoc());
    EXPECT_EQ(made.kind, DocKind::invoice);
    // Converting marks the estimate as accepted and links it to the invoice made from it.
    EXPECT_EQ(document(estimate).linkedID, made.id);
    EXPECT_EQ(document(estimate).state, DocState::accepted);
    EXPECT_EQ(m_model->screenState().docKind(), DocKind::invoice);
    EXPECT_EQ(toastText(), u"Draft invoice made from the estimate"_s);
    EXPECT_EQ(toastSymbol(), u"arrow.right.doc.on.clipboard"_s);

    // Unknown ids and an invoice to convert: nothing selected, nothing said.
    m_model->toast().dismiss();
    const std::optional<QUuid> selected = m_model->selection().selectedDoc();
    DocumentActions::duplicate(*m_model, QUuid::createUuid());
    DocumentActions::convert(*m_model, invoice);
    EXPECT_EQ(m_model->selection().selectedDoc(), selected);
    EXPECT_FALSE(m_model->toast().current());
}

// A draft estimate can be answered without being issued first, and a later answer replaces the
// earlier one. Neither shows a toast, and an unknown id writes nothing.
TEST_F(DocumentModelTest, EstimateAnswersAreSetWhateverTheState)
{
    const QUuid estimate = draft(DocKind::estimate, nandi().id, 1000);
    DocumentActions::setEstimate(*m_model, estimate, true);
    EXPECT_EQ(document(estimate).state, DocState::accepted);
    DocumentActions::setEstimate(*m_model, estimate, false);
    EXPECT_EQ(document(estimate).state, DocState::declined);
    EXPECT_FALSE(m_model->toast().current());
    const quint64 before = m_model->books().revision();
    DocumentActions::setEstimate(*m_model, QUuid::createUuid(), true);
    EXPECT_EQ(m_model->books().revision(), before);
}

// The limit is the total with tax: 118000 is left on this invoice, so 118001 is refused. A refusal
// makes no document and leaves the filter as it was.
TEST_F(DocumentModelTest, CreditNotesAreRefusedBeyondWhatIsLeft)
{
    const QUuid invoice = issuedInvoice(100000);
    m_model->screenState().setDocFilter(DocFilter::paid);
    EXPECT_EQ(DocumentActions::creditNote(*m_model, invoice, 118001, u"Too much"_s),
        u"A credit note can’t be more than what’s left on the invoice."_s);
    // Counted here, before the next call adds a draft of its own to the books.
    EXPECT_EQ(m_model->books().lib().documents.size(), 1);
    EXPECT_EQ(m_model->screenState().docFilter(), DocFilter::paid);
    EXPECT_EQ(DocumentActions::creditNote(*m_model, draft(DocKind::invoice, nandi().id, 1000), 100, u"x"_s),
        u"That works on invoices only."_s);

    EXPECT_FALSE(DocumentActions::creditNote(*m_model, invoice, std::nullopt, u"Returned"_s));
    const Document note = document(*m_model->selection().selectedDoc());
    EXPECT_EQ(note.kind, DocKind::creditNote);
    // The note keeps the id of its invoice, which is also where its supply type is taken from when
    // it is updated.
    EXPECT_EQ(note.linkedID, invoice);
    EXPECT_EQ(m_model->screenState().docKind(), DocKind::creditNote);
    EXPECT_EQ(m_model->screenState().docFilter(), DocFilter::all);
}
