// The invoices screen on the large library (20,000 documents): opening it, filtering and searching
// the list, scrolling it, a keystroke in a 20-line draft until its totals show the new figures, and
// the live preview's pictures after its debounce. Time moves on the model's scheduler only when a
// benchmark says so, so no save is ever written.
#include "../support/LargeBooks.h"
#include "AppModel/AppModel.h"
#include "AppModel/DocumentActions.h"
#include "Fields/MoneyField.h"
#include "InvoicesView/DocDetail.h"
#include "InvoicesView/DocEditor.h"
#include "InvoicesView/DocList.h"
#include "InvoicesView/DocListView.h"
#include "InvoicesView/DocPreview.h"
#include "InvoicesView/InvoicesView.h"
#include "InvoicesView/LineRow.h"
#include "InvoicesView/LinesEditor.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Appearance.h"
#include "support/ChildByName.h"
#include "support/LargeLibrary.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

AppModel& model()
{
    return *LargeBooks::get().model;
}

using InvoicesViewWindow = ScreenWindow<InvoicesView>;

// A draft invoice of the first client with priced lines, selected.
QUuid draftOfLines(int lines)
{
    const Client& client = model().books().lib().clients.first();
    Document draft = DocumentActions::newDocument(model(), DocKind::invoice, client.id);
    draft = *model().books().lib().document(draft.id);
    draft.lines.clear();
    for (int i = 0; i < lines; ++i)
        draft.lines.append(Line(u"Design work, stage "_s + QString::number(i + 1), 1000 + i * 250, 250000 + i, 1800));
    DocumentActions::update(model(), draft);
    return draft.id;
}

QUuid twentyLineDraft()
{
    return draftOfLines(20);
}

} // namespace

// From making the screen to its first picture, with nothing selected (as after loading), and with
// an issued invoice selected.
static void openScreen(benchmark::State& state)
{
    LargeBooks::get();
    model().screenState().setDocKind(DocKind::invoice);
    model().screenState().setDocFilter(DocFilter::all);
    model().screenState().setDocSearch(QString());
    std::optional<QUuid> selected;
    if (state.range(0) == 1) {
        for (const Document& document : model().books().lib().documents) {
            if (document.kind == DocKind::invoice && document.state == DocState::issued) {
                selected = document.id;
                break;
            }
        }
    }
    model().selection().setSelectedDoc(selected);
    model().screenState().setShowPreview(false);
    timeOpening<InvoicesView>(state);
    model().screenState().setShowPreview(true);
    model().selection().setSelectedDoc(std::nullopt);
}
BENCHMARK(openScreen)->Arg(0)->Arg(1)->Apply(fiveRepetitionsOf<10>);

// A click on a status filter, or a keystroke in the search, until the list shows the result.
static void filterList(benchmark::State& state)
{
    LargeBooks::get();
    model().screenState().setDocKind(DocKind::invoice);
    model().selection().setSelectedDoc(std::nullopt);
    InvoicesViewWindow screen;
    DocListView* rows = child<DocListView>(screen.view, u"docRows"_s);
    const bool search = state.range(0) == 1;
    int turn = 0;
    for (auto _ : state) {
        if (search)
            model().screenState().setDocSearch(turn++ % 2 == 0 ? u"tra"_s : u"trad"_s);
        else
            model().screenState().setDocFilter(turn++ % 2 == 0 ? DocFilter::unpaid : DocFilter::all);
        screen.view->refreshNow();
        rows->viewport()->repaint();
    }
    model().screenState().setDocFilter(DocFilter::all);
    model().screenState().setDocSearch(QString());
}
BENCHMARK(filterList)->Arg(0)->Arg(1)->Apply(fiveRepetitionsOf<20>);

// A page of rows scrolled and drawn.
static void scrollList(benchmark::State& state)
{
    LargeBooks::get();
    model().screenState().setDocKind(DocKind::invoice);
    model().selection().setSelectedDoc(std::nullopt);
    InvoicesViewWindow screen;
    DocListView* rows = child<DocListView>(screen.view, u"docRows"_s);
    ScreenfulScroller scroller(*rows);
    for (auto _ : state) {
        scroller.step();
        rows->viewport()->repaint();
    }
}
BENCHMARK(scrollList)->Apply(fiveRepetitionsOf<100>);

// A digit typed into (or taken off) the price of the tenth line of a twenty-line draft, until the totals show it.
static void keystrokeTotals(benchmark::State& state)
{
    LargeBooks::get();
    const QUuid id = twentyLineDraft();
    model().screenState().setShowPreview(false);
    InvoicesViewWindow screen;
    screen.view->refreshNow();
    LineRow* row = child<LinesEditor>(child<DocDetail>(screen.view, u"docDetail"_s), u"linesEditor"_s)->rows().at(9);
    QLineEdit* price = child<MoneyField>(row, u"linePrice"_s)->lineEdit();
    price->setFocus();
    QApplication::processEvents();
    price->selectAll();
    QTest::keyClicks(price, u"2500.1"_s);
    screen.view->refreshNow();
    // (The total is rounded to whole rupees: the taxable value shows every paisa.)
    const ThemedLabel* total = child<ThemedLabel>(child<DocDetail>(screen.view, u"docDetail"_s), u"taxableValue"_s);
    int turn = 0;
    for (auto _ : state) {
        const QString before = total->text();
        if (turn++ % 2 == 0)
            QTest::keyClick(price, Qt::Key_2);
        else
            QTest::keyClick(price, Qt::Key_Backspace);
        screen.view->refreshNow(); // the refresh the change asked for, at the next turn
        if (total->text() == before)
            state.SkipWithError("the totals did not change");
    }
    DocumentActions::deleteDraft(model(), id);
    model().screenState().setShowPreview(true);
}
BENCHMARK(keystrokeTotals)->Apply(fiveRepetitionsOf<100>);

// A draft of many lines opened from the list, until the editor is drawn: each line's row made and put
// in the Tab key's order among the draft's fields, whose cost grows with the lines alone (100, 400
// and 800 lines).
static void openLongDraft(benchmark::State& state)
{
    LargeBooks::get();
    const QUuid id = draftOfLines(int(state.range(0)));
    model().screenState().setShowPreview(false);
    model().selection().setSelectedDoc(std::nullopt);
    InvoicesViewWindow screen;
    screen.view->refreshNow();
    for (auto _ : state) {
        model().selection().setSelectedDoc(id);
        screen.view->refreshNow();
        benchmark::DoNotOptimize(screen.window.grab());
        state.PauseTiming();
        if (child<LinesEditor>(child<DocDetail>(screen.view, u"docDetail"_s), u"linesEditor"_s)->rows().size()
            != state.range(0))
            state.SkipWithError("the draft's lines are not shown");
        model().selection().setSelectedDoc(std::nullopt);
        screen.view->refreshNow();
        state.ResumeTiming();
    }
    DocumentActions::deleteDraft(model(), id);
    model().screenState().setShowPreview(true);
}
BENCHMARK(openLongDraft)->Arg(100)->Arg(400)->Arg(800)->Apply(fiveRepetitionsOf<3>);

// The preview of a twenty-line draft: from the end of the 250 ms wait to its new pictures on screen.
static void previewAfterDebounce(benchmark::State& state)
{
    LargeBooks::get();
    const QUuid id = twentyLineDraft();
    model().screenState().setShowPreview(true);
    InvoicesViewWindow screen;
    screen.view->refreshNow();
    DocPreview* preview = child<DocPreview>(child<DocDetail>(screen.view, u"docDetail"_s), u"docPreview"_s);
    LargeBooks::get().scheduler->advance(0);
    QSignalSpy first(preview, &DocPreview::pagesChanged);
    first.wait(10000);
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Document draft = *model().books().lib().document(id);
        draft.reference = u"PO-"_s + QString::number(turn++);
        DocumentActions::update(model(), draft);
        screen.view->refreshNow();
        QSignalSpy stored(preview, &DocPreview::pagesChanged);
        state.ResumeTiming();
        LargeBooks::get().scheduler->advance(DocPreview::kDebounceMs);
        if (!stored.wait(10000))
            state.SkipWithError("no pictures");
    }
    DocumentActions::deleteDraft(model(), id);
}
BENCHMARK(previewAfterDebounce)->Apply(fiveRepetitionsOf<20>);

BENCHMARK_MAIN();
