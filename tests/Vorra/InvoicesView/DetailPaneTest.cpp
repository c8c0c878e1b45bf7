#include "AppModel/DocumentActions.h"
#include "InvoicesTestSupport.h"

#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "InvoicesView/DocEditor.h"
#include "InvoicesView/DocHeader.h"
#include "InvoicesView/DocPreview.h"
#include "InvoicesView/HeaderCard.h"
#include "InvoicesView/LineRow.h"
#include "InvoicesView/LinesEditor.h"
#include "Pieces/FitLabel.h"
#include "Pieces/StatusChip.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/Typo.h"

#include <QLineEdit>
#include <QScrollArea>

// The body is wide from 700 pixels: the preview takes min(max(W × 0.44, 300), 560) at the right.
// Below it the pane's own switch shows the preview in place of the editor.
TEST_F(InvoicesTest, DetailPaneLaysOutByItsWidth)
{
    EXPECT_EQ(DocDetail::previewWidth(700), 308);
    EXPECT_EQ(DocDetail::previewWidth(1400), 560);
    EXPECT_EQ(DocDetail::previewWidth(600), 300);

    draft(DocKind::invoice, 0, { line(u"Design"_s, 10'000'00) });
    // The list takes 296 and its hairline 1: a window 997 wide leaves the body exactly 700.
    openScreen(Theme::Appearance::light, { 997, 820 });
    ASSERT_NE(pane(), nullptr);
    ASSERT_EQ(child<QWidget>(pane(), u"docBody"_s)->width(), 700);
    EXPECT_TRUE(pane()->isWide());
    EXPECT_EQ(child<QScrollArea>(pane(), u"editorColumn"_s)->width(), 391);
    ASSERT_NE(pane()->findChild<DocPreview*>(), nullptr);
    EXPECT_EQ(child<DocPreview>(pane(), u"docPreview"_s)->width(), 308);
    EXPECT_EQ(child<VorraButton>(docHeader(), u"previewToggle"_s)->toolTip(), u"Hide preview"_s);

    // The wide toggle is the model's: off here, off in every pane after.
    child<VorraButton>(docHeader(), u"previewToggle"_s)->click();
    settle();
    EXPECT_FALSE(model().screenState().showPreview());
    EXPECT_EQ(pane()->findChild<DocPreview*>(), nullptr);
    EXPECT_EQ(child<QScrollArea>(pane(), u"editorColumn"_s)->width(), 700);
    EXPECT_EQ(child<VorraButton>(docHeader(), u"previewToggle"_s)->toolTip(), u"Show preview"_s);
    model().screenState().setShowPreview(true);
    settle();

    // One pixel narrower is narrow: the editor alone until the pane's own switch is flipped.
    m_window->resize(996, 820);
    settle();
    EXPECT_FALSE(pane()->isWide());
    EXPECT_EQ(pane()->findChild<DocPreview*>(), nullptr);
    EXPECT_EQ(child<VorraButton>(docHeader(), u"previewToggle"_s)->toolTip(), u"Show preview"_s);
    child<VorraButton>(docHeader(), u"previewToggle"_s)->click();
    settle();
    EXPECT_TRUE(pane()->narrowPreview());
    EXPECT_TRUE(model().screenState().showPreview());
    EXPECT_EQ(child<VorraButton>(docHeader(), u"previewToggle"_s)->toolTip(), u"Back to editing"_s);
    EXPECT_FALSE(child<QScrollArea>(pane(), u"editorColumn"_s)->isVisible());
    // Widening brings the wide layout back; narrowing again, the preview alone.
    m_window->resize(1124, 820);
    settle();
    EXPECT_TRUE(child<QScrollArea>(pane(), u"editorColumn"_s)->isVisible());
    ASSERT_NE(pane()->findChild<DocPreview*>(), nullptr);
    m_window->resize(996, 820);
    settle();
    EXPECT_FALSE(child<QScrollArea>(pane(), u"editorColumn"_s)->isVisible());
    ASSERT_NE(pane()->findChild<DocPreview*>(), nullptr);
}

// The header names the document and says what number a draft will get or what is still owed.
TEST_F(InvoicesTest, HeaderShowsTitleStatusAndSecondLine)
{
    const Document document = draft(DocKind::invoice, 0, { line(u"Design"_s, 10'000'00, 0) });
    openScreen();
    ASSERT_NE(pane(), nullptr);
    DocHeader& header = *docHeader();
    EXPECT_EQ(child<ThemedLabel>(&header, u"docTitle"_s)->text(), u"Draft invoice"_s);
    EXPECT_EQ(child<StatusChip>(&header, u"statusChip"_s)->status(), DocStatus::draft);
    EXPECT_EQ(child<FitLabel>(&header, u"docSecondLine"_s)->text(), u"Will be numbered INV/25-26/001 when issued"_s);

    DocumentActions::issue(model(), document.id);
    settle();
    DocHeader& issued = *docHeader();
    const Document stored = *model().books().lib().document(document.id);
    EXPECT_EQ(child<ThemedLabel>(&issued, u"docTitle"_s)->text(), u"Invoice "_s + *stored.number);
    EXPECT_EQ(child<FitLabel>(&issued, u"docSecondLine"_s)->text(), u"Balance ₹10,000.00"_s);
    EXPECT_EQ(child<FitLabel>(&issued, u"docSecondLine"_s)->colorName(), Theme::ink3);

    Document reminded = stored;
    reminded.remindersSent = 2;
    reminded.dueDate = Day(2025, 6, 1);
    DocumentActions::update(model(), reminded);
    settle();
    EXPECT_EQ(child<FitLabel>(docHeader(), u"docSecondLine"_s)->text(), u"Balance ₹10,000.00 · 2 reminders sent"_s);
    EXPECT_EQ(child<FitLabel>(docHeader(), u"docSecondLine"_s)->colorName(), Theme::brick);
    EXPECT_EQ(child<StatusChip>(docHeader(), u"statusChip"_s)->status(), DocStatus::overdue);
}

// In the smallest window, where the header's line under the title has no room for all of "Will
// be numbered … when issued", it still gives the number whole; the whole sentence is its tip.
TEST_F(InvoicesTest, HeaderGivesTheDraftsNumberWholeInTheSmallestWindow)
{
    draft(DocKind::invoice, 0, { line(u"Design"_s, 10'000'00, 0) });
    openScreen(Theme::Appearance::light, { 1020 - 196, 683 });
    ASSERT_NE(pane(), nullptr);
    auto* second = child<FitLabel>(docHeader(), u"docSecondLine"_s);
    const QString whole = u"Will be numbered INV/25-26/001 when issued"_s;
    EXPECT_EQ(second->text(), whole);
    ASSERT_LT(second->width(), QFontMetrics(Theme::Typo::small()).horizontalAdvance(whole)) << "the room is short";
    EXPECT_EQ(second->shownText(), u"Will be numbered INV/25-26/001"_s);
    EXPECT_EQ(second->toolTip(), whole);

    m_window->resize(1320 - 196, 820);
    settle();
    EXPECT_EQ(docHeader()->findChild<FitLabel*>(u"docSecondLine"_s)->shownText(), whole);
    EXPECT_EQ(docHeader()->findChild<FitLabel*>(u"docSecondLine"_s)->toolTip(), QString());
}

// The header is as tall for an estimate, a credit note, a void invoice or a draft as for an invoice
// with its balance line, so the pane below does not jump as the user moves between documents.
TEST_F(InvoicesTest, HeaderStandsAsTallForEveryKind)
{
    const Document invoice = issuedInvoice(1, { line(u"Design"_s, 10'000'00) }, Day(2025, 6, 2));
    const Document voided = issuedInvoice(1, { line(u"Audit"_s, 1'000'00) }, Day(2025, 6, 3));
    DocumentActions::voidDoc(model(), voided.id);
    Document estimate = draft(DocKind::estimate, 1, { line(u"Design"_s, 10'000'00) });
    DocumentActions::issue(model(), estimate.id);
    ASSERT_FALSE(DocumentActions::creditNote(model(), invoice.id, 1'180'00, u"Late delivery"_s));
    const QUuid noteID = *model().selection().selectedDoc();
    DocumentActions::issue(model(), noteID);
    const Document drafted = draft(DocKind::estimate, 0, { line(u"Design"_s, 10'000'00) });
    openScreen();

    const struct {
        DocKind kind;
        QUuid id;
    } shown[] = {
        { DocKind::invoice, invoice.id },
        { DocKind::estimate, estimate.id },
        { DocKind::creditNote, noteID },
        { DocKind::invoice, voided.id },
        { DocKind::estimate, drafted.id },
    };
    std::optional<int> tall;
    for (const auto& document : shown) {
        model().screenState().setDocKind(document.kind);
        model().screenState().setDocFilter(DocFilter::all);
        model().selection().setSelectedDoc(document.id);
        settle();
        ASSERT_NE(pane(), nullptr);
        ASSERT_EQ(pane()->id(), document.id);
        const int height = docHeader()->height();
        if (!tall) {
            ASSERT_TRUE(child<FitLabel>(docHeader(), u"docSecondLine"_s)->isVisible()); // the balance line
            tall = height;
        }
        EXPECT_EQ(height, *tall) << child<ThemedLabel>(docHeader(), u"docTitle"_s)->text().toStdString();
    }
}

// The pane writes only while the books hold its draft: an edit that arrives after the draft was
// deleted (here, typing into the field that still has the focus) adds no document.
TEST_F(InvoicesTest, DeletedDraftTakesNoMoreWrites)
{
    const Document kept = issuedInvoice(1, { line(u"Audit"_s, 1'000'00) }, Day(2025, 6, 1));
    const Document document = draft(DocKind::invoice, 0, { line(u"Design"_s, 10'000'00) });
    openScreen();
    ASSERT_NE(pane(), nullptr);
    ASSERT_EQ(pane()->id(), document.id);
    KField* reference = child<KField>(child<HeaderCard>(pane(), u"headerCard"_s), u"reference"_s);
    QLineEdit* price = child<MoneyField>(draftLines()->rows().at(0), u"linePrice"_s)->lineEdit();
    reference->lineEdit()->setFocus();
    QTest::keyClicks(reference->lineEdit(), u"PO"_s);
    ASSERT_EQ(model().books().lib().document(document.id)->reference, u"PO"_s);

    DocumentActions::deleteDraft(model(), document.id);
    const qsizetype count = model().books().lib().documents.size();
    // Still on screen until the next turn, the field takes more typing, and the price field more.
    QTest::keyClicks(reference->lineEdit(), u"-7"_s);
    price->setFocus();
    QTest::keyClicks(price, u"5"_s);
    EXPECT_EQ(model().books().lib().documents.size(), count);
    EXPECT_FALSE(model().books().lib().document(document.id).has_value());
    settle();
    EXPECT_EQ(model().books().lib().documents.size(), count);
    for (const Document& left : model().books().lib().documents)
        EXPECT_NE(left.state, DocState::draft);
    // The selection moved to the first listed document.
    EXPECT_EQ(model().selection().selectedDoc(), kept.id);
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane()->id(), kept.id);
}
