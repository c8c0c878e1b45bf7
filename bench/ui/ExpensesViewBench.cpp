// The expenses screen on the large library (100,000 expenses): opening it, a keystroke in the
// search until the list shows the result, a screenful of rows scrolled and drawn, and a click on
// an expense until its editor is filled. Time moves on the model's scheduler only when a benchmark
// says so, so no save is ever written.
#include "../support/LargeBooks.h"
#include "AppModel/AppModel.h"
#include "AppModel/ExpenseActions.h"
#include "ExpensesView/EditorHeader.h"
#include "ExpensesView/ExpenseEditor.h"
#include "ExpensesView/ExpenseListColumn.h"
#include "ExpensesView/ExpenseListView.h"
#include "ExpensesView/ExpensesView.h"
#include "ExpensesView/ReceiptThumb.h"
#include "ExpensesView/ReceiptsSection.h"
#include "ExpensesView/ThumbnailLoader.h"
#include "Fields/SearchField.h"
#include "LibraryStore/LibraryStore.h"
#include "Theme/Appearance.h"
#include "Views/DeferredRefresh.h"
#include "support/ChildByName.h"
#include "support/LargeLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

LargeBooks& setup()
{
    static LargeBooks& books = []() -> LargeBooks& {
        LargeBooks& made = LargeBooks::get();
        made.model->screenState().setScreen(Screen::expenses);
        return made;
    }();
    return books;
}

AppModel& model()
{
    return *setup().model;
}

using ExpensesViewWindow = ScreenWindow<ExpensesView>;

} // namespace

// From making the screen to its first picture, with nothing selected (as after loading), and with
// an expense open.
static void openScreen(benchmark::State& state)
{
    setup();
    model().screenState().setExpenseSearch(QString());
    model().screenState().setExpenseFilter(ExpenseFilter::all);
    model().selection().setSelectedExpense(
        state.range(0) == 1 ? std::optional<QUuid>(model().books().lib().expenses.at(500).id) : std::nullopt);
    timeOpening<ExpensesView>(state);
    model().selection().setSelectedExpense(std::nullopt);
}
BENCHMARK(openScreen)->Arg(0)->Arg(1)->Apply(fiveRepetitionsOf<10>);

// A character typed into (or taken off) the search field, until the list has drawn the result.
static void searchKeystroke(benchmark::State& state)
{
    setup();
    model().selection().setSelectedExpense(std::nullopt);
    ExpensesViewWindow screen;
    QLineEdit* search = child<SearchField>(screen.view, u"expenseSearch"_s)->lineEdit();
    ExpenseListView* rows = child<ExpenseListView>(screen.view, u"expenseRows"_s);
    search->setFocus();
    QTest::keyClicks(search, u"tra"_s);
    screen.view->deferredRefresh()->flush();
    int turn = 0;
    for (auto _ : state) {
        if (turn++ % 2 == 0)
            QTest::keyClick(search, Qt::Key_V);
        else
            QTest::keyClick(search, Qt::Key_Backspace);
        screen.view->deferredRefresh()->flush(); // the refresh the keystroke asked for
        rows->viewport()->repaint();
    }
    model().screenState().setExpenseSearch(QString());
}
BENCHMARK(searchKeystroke)->Apply(fiveRepetitionsOf<40>);

// The first character typed into the search of books just opened, until the list has drawn the
// result: the moment books read in the background (as at launch) are in (0); books opened in one
// step (as on a switch of library) at once, in the same turn of the event loop (2), and once the
// events after the opening have been handled (1).
static void firstKeystrokeAfterLoad(benchmark::State& state)
{
    LargeBooks& books = setup();
    const QString folder = books.temp.filePath(u"Opened"_s);
    if (!QFile::exists(folder + u"/vorra.json"_s))
        LibraryStore(folder).save(books.large);
    std::unique_ptr<AppModel> opened;
    std::unique_ptr<ExpensesViewWindow> window;
    for (auto _ : state) {
        state.PauseTiming();
        window.reset();
        opened.reset();
        opened = std::make_unique<AppModel>(folder, books.scheduler);
        if (state.range(0) == 0) {
            bool landed = false;
            opened->loadInBackground([&landed] { landed = true; });
            while (!landed)
                QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        } else {
            opened->load();
        }
        opened->screenState().setScreen(Screen::expenses);
        window = std::make_unique<ExpensesViewWindow>(*opened);
        ExpensesView* view = window->view;
        if (state.range(0) == 1) {
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 3000)
                QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        QLineEdit* search = child<SearchField>(view, u"expenseSearch"_s)->lineEdit();
        ExpenseListView* rows = child<ExpenseListView>(view, u"expenseRows"_s);
        search->setFocus();
        state.ResumeTiming();
        QTest::keyClick(search, Qt::Key_T);
        view->deferredRefresh()->flush();
        rows->viewport()->repaint();
    }
    window.reset();
    opened.reset();
    QApplication::processEvents();
}
BENCHMARK(firstKeystrokeAfterLoad)->Arg(0)->Arg(1)->Arg(2)->Apply(fiveRepetitionsOf<1>);

// A screenful of rows scrolled to and drawn.
static void paintScreenful(benchmark::State& state)
{
    setup();
    model().selection().setSelectedExpense(std::nullopt);
    ExpensesViewWindow screen;
    ExpenseListView* rows = child<ExpenseListView>(screen.view, u"expenseRows"_s);
    ScreenfulScroller scroller(*rows);
    for (auto _ : state) {
        scroller.step();
        if (state.range(0) == 0) {
            rows->viewport()->repaint();
        } else {
            QImage picture(rows->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            rows->viewport()->render(&picture);
            benchmark::DoNotOptimize(picture);
        }
    }
}
BENCHMARK(paintScreenful)->Arg(0)->Arg(1)->Apply(fiveRepetitionsOf<100>);

// A click on a row until the editor of that expense is built and filled.
static void selectFillsEditor(benchmark::State& state)
{
    setup();
    model().selection().setSelectedExpense(std::nullopt);
    ExpensesViewWindow screen;
    ExpenseListView* rows = child<ExpenseListView>(screen.view, u"expenseRows"_s);
    const QPoint second = rows->visualRect(rows->model()->index(2, 0)).center();
    const QPoint third = rows->visualRect(rows->model()->index(3, 0)).center();
    int turn = 0;
    for (auto _ : state) {
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, turn++ % 2 == 0 ? second : third);
        screen.view->deferredRefresh()->flush();
        const auto* editor = screen.view->findChild<ExpenseEditor*>(u"expenseEditor"_s);
        if (!editor || editor->header()->vendor()->text().isEmpty())
            state.SkipWithError("no editor");
    }
    model().selection().setSelectedExpense(std::nullopt);
}
BENCHMARK(selectFillsEditor)->Apply(fiveRepetitionsOf<40>);

namespace {

void writeChunk(QFile& file, const char* type, const QByteArray& data)
{
    const quint32 length = quint32(data.size());
    const char size[4] = { char(length >> 24), char(length >> 16), char(length >> 8), char(length) };
    file.write(size, 4);
    QByteArray body(type, 4);
    body.append(data);
    file.write(body);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    const char sum[4] = { char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc) };
    file.write(sum, 4);
}

// A grey PNG of side × side pixels, deflated row by row so it is never held whole.
void writeHugePNG(const QString& path, quint32 side)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    for (int shift = 24; shift >= 0; shift -= 8)
        header.append(char(side >> shift));
    header.append(header);
    header.append(char(8)); // bits
    header.append(char(0)); // grey
    header.append(3, char(0));
    writeChunk(file, "IHDR", header);
    z_stream stream {};
    deflateInit(&stream, 1);
    QByteArray row(int(side) + 1, char(0x80));
    row[0] = 0;
    QByteArray out(1 << 20, Qt::Uninitialized);
    for (quint32 y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = reinterpret_cast<Bytef*>(last ? nullptr : row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            const int made = out.size() - int(stream.avail_out);
            if (made > 0)
                writeChunk(file, "IDAT", out.left(made));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    writeChunk(file, "IEND", {});
}

// A line of /proc/self/status in megabytes ("VmRSS:", "VmHWM:").
double memoryMB(const char* field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Starts the peak of the process's memory again from what it holds now.
void resetPeakMemory()
{
    QFile refs(u"/proc/self/clear_refs"_s);
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void writeLongPDF(const QString& path, int pages)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(200, 400), u"Receipt page "_s + QString::number(page + 1));
    }
}

} // namespace

// One expense with a 30,000 × 30,000 pixel PNG and a 500-page PDF: from opening its editor until
// both tiles are done. Counters: the longest stall of the main thread meanwhile, and the process's
// memory before (the large library is loaded) and at its peak while the pictures were made.
static void hugeReceipts(benchmark::State& state)
{
    setup();
    const QString folder = model().books().store().folder() + u"/Receipts"_s;
    QDir().mkpath(folder);
    writeHugePNG(folder + u"/huge.png"_s, 30000);
    writeLongPDF(folder + u"/long.pdf"_s, 500);
    Expense expense(Day(2025, 6, 1));
    expense.vendor = u"Huge receipts"_s;
    expense.amount = 100;
    expense.attachments
        = { Attachment(u"Receipts/huge.png"_s, u"huge.png"_s), Attachment(u"Receipts/long.pdf"_s, u"long.pdf"_s) };
    ExpenseActions::update(model(), expense);
    model().selection().setSelectedExpense(std::nullopt);
    ExpensesViewWindow screen;
    qint64 longestStall = 0;
    const double before = memoryMB("VmRSS:");
    resetPeakMemory();
    for (auto _ : state) {
        model().selection().setSelectedExpense(expense.id);
        screen.view->deferredRefresh()->flush();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start(5);
        const QList<ReceiptThumb*> tiles
            = child<ReceiptsSection>(child<ExpenseEditor>(screen.view, u"expenseEditor"_s), u"receipts"_s)->thumbs();
        while (!(tiles.size() == 2 && tiles[1]->hasPicture() && ThumbnailLoader::running() == 0)
            && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        model().selection().setSelectedExpense(std::nullopt);
        screen.view->deferredRefresh()->flush();
        state.ResumeTiming();
    }
    state.counters["longestStallMs"] = double(longestStall);
    state.counters["memoryBeforeMB"] = before;
    state.counters["peakMemoryMB"] = memoryMB("VmHWM:");
    ExpenseActions::deleteExpense(model(), expense.id);
}
BENCHMARK(hugeReceipts)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(1);

BENCHMARK_MAIN();
