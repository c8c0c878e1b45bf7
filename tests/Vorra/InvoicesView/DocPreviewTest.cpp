#include "AppModel/DocumentActions.h"
#include "InvoicesTestSupport.h"

#include "InvoicesView/DocPreview.h"
#include "support/Patience.h"

#include <QScrollArea>
#include <QSignalSpy>

namespace {

// Waits for the pages a job is making on a worker.
bool waitForPages(DocPreview& preview)
{
    QSignalSpy stored(&preview, &DocPreview::pagesChanged);
    return stored.wait(kPatientMs);
}

} // namespace

// The first result renders at once; after it, edits wait 250 ms and a burst of them renders once.
// A job superseded while its pictures are being made is dropped.
TEST_F(InvoicesTest, PreviewRendersFirstAtOnceThenDebounces)
{
    const Document document = draft(DocKind::invoice, 0, { line(u"Design"_s, 10'000'00) });
    model().screenState().setShowPreview(true);
    openScreen();
    ASSERT_NE(pane(), nullptr);
    ASSERT_TRUE(pane()->isWide());
    DocPreview* preview = child<DocPreview>(pane(), u"docPreview"_s);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->spinnerShown());
    EXPECT_EQ(preview->renderCount(), 0);

    m_scheduler->advance(0);
    EXPECT_EQ(preview->renderCount(), 1);
    ASSERT_TRUE(waitForPages(*preview));
    EXPECT_EQ(preview->pages().size(), 1);
    EXPECT_FALSE(preview->spinnerShown());
    // Pictures at twice the page width shown: the preview less 36, doubled.
    EXPECT_EQ(preview->lastPixelWidth(), (preview->width() - 36) * 2);
    EXPECT_EQ(preview->pages().first().width(), (preview->width() - 36) * 2);

    // Two edits 100 ms apart: one render, 250 ms after the second.
    Document edited = *model().books().lib().document(document.id);
    edited.reference = u"PO-1"_s;
    DocumentActions::update(model(), edited);
    settle();
    m_scheduler->advance(100);
    edited.reference = u"PO-12"_s;
    DocumentActions::update(model(), edited);
    settle();
    m_scheduler->advance(249);
    EXPECT_EQ(preview->renderCount(), 1);
    m_scheduler->advance(1);
    EXPECT_EQ(preview->renderCount(), 2);

    // An edit while those pictures are being made supersedes them: the next stored pages are the
    // third job's.
    edited.reference = u"PO-123"_s;
    DocumentActions::update(model(), edited);
    settle();
    m_scheduler->advance(250);
    EXPECT_EQ(preview->renderCount(), 3);
    QSignalSpy stored(preview, &DocPreview::pagesChanged);
    ASSERT_TRUE(stored.wait(kPatientMs));
    QTest::qWait(50);
    EXPECT_EQ(stored.size(), 1);

    // A change elsewhere in the books that leaves the document as it is starts no job.
    model().books().changeLib([](Library& library) { library.business.name = u"Kaveri Studio LLP"_s; });
    settle();
    m_scheduler->advance(1000);
    EXPECT_EQ(preview->renderCount(), 3);
}

// The preview's width decides the pictures: whole pixels only, never under 400 pixels.
TEST_F(InvoicesTest, PreviewFollowsItsWidthInWholePixels)
{
    draft(DocKind::invoice, 0, { line(u"Design"_s, 10'000'00) });
    openScreen(Theme::Appearance::light, { 1600, 820 });
    ASSERT_NE(pane(), nullptr);
    DocPreview* preview = child<DocPreview>(pane(), u"docPreview"_s);
    ASSERT_NE(preview, nullptr);
    // The body is wider than 1,272: the preview stops at 560.
    EXPECT_EQ(preview->width(), 560);
    m_scheduler->advance(0);
    ASSERT_TRUE(waitForPages(*preview));
    EXPECT_EQ(preview->lastPixelWidth(), 1048);

    // Narrow: the preview alone, across the body.
    m_window->resize(980, 820);
    settle();
    EXPECT_FALSE(pane()->isWide());
    EXPECT_EQ(pane()->findChild<DocPreview*>(), nullptr);
    pane()->togglePreview();
    settle();
    preview = child<DocPreview>(pane(), u"docPreview"_s);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width(), child<QWidget>(pane(), u"docBody"_s)->width());
    EXPECT_FALSE(child<QScrollArea>(pane(), u"editorColumn"_s)->isVisible());
    // A new preview starts over and renders at once.
    m_scheduler->advance(0);
    EXPECT_EQ(preview->renderCount(), 1);
    ASSERT_TRUE(waitForPages(*preview));
    preview->resize(200, preview->height());
    m_scheduler->advance(250);
    ASSERT_TRUE(waitForPages(*preview));
    EXPECT_EQ(preview->lastPixelWidth(), 400);
}
