// The demo recorder filming a 1320 × 820 window whose content changes every frame: the frames it
// writes per second at 30 fps (a real-time recording of three seconds), with the ticks it had to
// drop because the encoder had not caught up, and the cost of one frame's capture on the main thread.
#include "Demo/DemoRecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window like the application's: a rail, a heading and a long table that scrolls as it is filmed.
class BusyWindow : public QWidget {
public:
    BusyWindow()
    {
        setGeometry(0, 0, 1320, 820);
        auto* layout = new QHBoxLayout(this);
        auto* rail = new QLabel(u"Home\n\nExpenses\n\nInvoices\n\nClients\n\nBank\n\nReports"_s, this);
        rail->setFixedWidth(180);
        rail->setAlignment(Qt::AlignTop);
        layout->addWidget(rail);
        auto* column = new QVBoxLayout;
        m_heading = new QLabel(this);
        QFont font = m_heading->font();
        font.setPixelSize(24);
        m_heading->setFont(font);
        column->addWidget(m_heading);
        m_table = new QTableWidget(400, 5, this);
        m_table->setHorizontalHeaderLabels({ u"Date"_s, u"Vendor"_s, u"Category"_s, u"Tax"_s, u"Amount"_s });
        for (int row = 0; row < 400; ++row) {
            m_table->setItem(row, 0, new QTableWidgetItem(u"2025-06-%1"_s.arg(row % 28 + 1, 2, 10, QChar(u'0'))));
            m_table->setItem(row, 1, new QTableWidgetItem(u"Vendor number %1"_s.arg(row)));
            m_table->setItem(row, 2, new QTableWidgetItem(u"Software & subscriptions"_s));
            m_table->setItem(row, 3, new QTableWidgetItem(u"₹ %1.00"_s.arg(row * 18)));
            m_table->setItem(row, 4, new QTableWidgetItem(u"₹ %1.00"_s.arg(row * 118)));
        }
        m_table->horizontalHeader()->setStretchLastSection(true);
        column->addWidget(m_table);
        layout->addLayout(column);
    }
    void step()
    {
        ++m_frame;
        m_heading->setText(u"Expenses — frame %1"_s.arg(m_frame));
        m_table->verticalScrollBar()->setValue(m_frame % 300);
    }

private:
    QLabel* m_heading;
    QTableWidget* m_table;
    int m_frame = 0;
};

void recordInRealTime(benchmark::State& state)
{
    BusyWindow window;
    window.show();
    QTimer changes;
    QObject::connect(&changes, &QTimer::timeout, &window, &BusyWindow::step);
    changes.start(16);
    for (auto _ : state) {
        QTemporaryDir folder;
        DemoRecorder recorder(folder.path(), QRectF(0, 0, 1320, 820), 30, { Qt::white, Qt::lightGray });
        recorder.start();
        recorder.wait(3.0);
        recorder.finish(u"Benchmark"_s);
        state.counters["frames per second"] = double(recorder.framesWritten()) / 3.0;
        state.counters["dropped"] = double(recorder.droppedFrames());
        state.counters["failed"] = double(recorder.failedCaptures());
        state.counters["width"] = recorder.pixelSize().width();
    }
}
BENCHMARK(recordInRealTime)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The capture alone: the window drawn at the video's size, as one frame costs the main thread.
void captureOneFrame(benchmark::State& state)
{
    BusyWindow window;
    window.show();
    QImage frame(1320, 820, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.step();
        QPainter painter(&frame);
        window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(captureOneFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
