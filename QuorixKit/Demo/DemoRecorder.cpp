/*
 * Paints the application's windows into an image of the video's size and hands it to the writer
 * with its time. The constructor settles the region, scale and pixel size and opens the writer;
 * `start` then runs the writer, the clock and the timer, whose ticks call `captureFrame`. One
 * clock stamps the frames, cursor samples, clicks and captions, so the logs line up with the
 * movie.
 */
#include "DemoRecorder.h"

#include "VideoWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pixels per point of the first screen the region touches; 2 when it touches none.
double screenScale(const QRectF& region)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        if (QRectF(screen->geometry()).intersects(region))
            return screen->devicePixelRatio();
    }
    return 2;
}

// Rounds to the nearest even number, as the encoder's 4:2:0 format halves the colour planes: 101
// points at scale 1 give 2 * round(50.5) = 102.
qint64 evenPixels(double points, double scale)
{
    return 2 * qint64(std::round(points * scale / 2));
}

} // namespace

// A rectangle from 10.3 to 15.3 becomes 10 to 16, so its width grows from 5 to 6.
QRectF DemoRecorder::integral(const QRectF& rect)
{
    const double left = std::floor(rect.left());
    const double top = std::floor(rect.top());
    return QRectF(left, top, std::ceil(rect.right()) - left, std::ceil(rect.bottom()) - top);
}

DemoRecorder::DemoRecorder(
    const QString& folder, const QRectF& region, qint64 fps, const QList<QColor>& backdrop, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_region(integral(region))
    , m_fps(std::max<qint64>(1, fps))
    , m_backdrop(backdrop)
    , m_cursor(region.center())
{
    // A region 3200 wide gets 2560 / 3200 = 0.8, one 1000 wide on a screen of scale 2 gets 2. The
    // inner `max` keeps an empty region from dividing by zero.
    m_scale = std::min(2560 / std::max(1.0, region.width()), screenScale(region));
    m_pixelSize = QSize(int(evenPixels(m_region.width(), m_scale)), int(evenPixels(m_region.height(), m_scale)));

    if (!QDir().mkpath(folder))
        throw Failure(u"The folder "_s + folder + u" couldn’t be created."_s);
    const QString movie = QDir(folder).filePath(u"raw.mov"_s);
    QFile::remove(movie);
    // The bit rate is 8 bits a second per pixel: 1920 x 1080 gives 16,588,800. The cast makes the
    // product 64-bit.
    m_writer = std::make_unique<VideoWriter>(
        movie, m_pixelSize, int(m_fps), qint64(m_pixelSize.width()) * m_pixelSize.height() * 8);
}

// Defined here because the header only declares `VideoWriter`, and the `unique_ptr` needs the
// whole type to delete it.
DemoRecorder::~DemoRecorder() = default;

double DemoRecorder::elapsed() const
{
    return m_clock.isValid() ? double(m_clock.nsecsElapsed()) / 1e9 : 0;
}

void DemoRecorder::start()
{
    if (m_clock.isValid())
        return; // one recording per recorder
    m_writer->startWriting();
    m_clock.start();
    logCursor();
    captureFrame();
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    // Whole milliseconds: 60 frames a second give 17. The minimum of 1 keeps a very high rate from
    // making a timer without a pause.
    m_timer->setInterval(std::max(1, int(std::lround(1000.0 / double(m_fps)))));
    connect(m_timer, &QTimer::timeout, this, &DemoRecorder::captureFrame);
    m_timer->start();
}

// The application's visible windows, those behind first: normal windows in the order they were
// made, then the active one, then those that stay on top, then menus and tool tips.
QList<QWidget*> DemoRecorder::windowsBackToFront() const
{
    // Qt's window list gives the order, this table the way back from a window to its widget.
    QHash<const QWindow*, QWidget*> widgets;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle())
            widgets.insert(widget->windowHandle(), widget);
    }
    const auto layer = [](const QWidget* widget) {
        if (widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip)
            return 3;
        if (widget->windowFlags() & Qt::WindowStaysOnTopHint)
            return 2;
        return widget->isActiveWindow() ? 1 : 0;
    };
    QList<QWidget*> shown;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        QWidget* widget = widgets.value(window);
        if (widget && widget->isVisible() && !widget->isMinimized())
            shown.append(widget);
    }
    // The sort must be stable, or windows of the same layer would lose their order.
    std::stable_sort(
        shown.begin(), shown.end(), [&](const QWidget* a, const QWidget* b) { return layer(a) < layer(b); });
    return shown;
}

void DemoRecorder::drawBackdrop(QPainter& painter) const
{
    if (m_backdrop.isEmpty())
        return;
    // A single colour is doubled, since the stops divide by the count less one; three colours land
    // at 0, 0.5 and 1.
    const QList<QColor> colours = m_backdrop.size() == 1 ? QList { m_backdrop[0], m_backdrop[0] } : m_backdrop;
    QLinearGradient gradient(0, 0, 0, m_pixelSize.height());
    for (qsizetype i = 0; i < colours.size(); ++i)
        gradient.setColorAt(double(i) / double(colours.size() - 1), colours[i]);
    painter.fillRect(QRect(QPoint(0, 0), m_pixelSize), gradient);
}

void DemoRecorder::captureFrame()
{
    if (m_writer->status() != VideoWriter::Status::writing)
        return;
    const double t = elapsed();
    // Ticks that come too close are skipped: at 30 frames a second, within 1/60 s of the last
    // frame. The initial -1 lets the first one through.
    if (t - m_lastFrameTime < 0.5 / double(m_fps))
        return;
    if (!m_writer->isReadyForMoreMediaData()) {
        ++m_droppedFrames;
        return;
    }
    const QList<QWidget*> windows = windowsBackToFront();
    if (windows.isEmpty())
        return;

    // The frame is drawn straight at the video's size: the backdrop, then each window where it lies
    // in the region, scaled from the region to the frame.
    QImage frame(m_pixelSize, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter painter;
    if (!painter.begin(&frame)) {
        ++m_failedCaptures;
        return;
    }
    drawBackdrop(painter);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing | QPainter::TextAntialiasing);
    // From here the painter takes global coordinates. The frame's size is fixed, so a region set
    // later is stretched to fill it, each axis by its own factor.
    painter.scale(m_pixelSize.width() / m_region.width(), m_pixelSize.height() / m_region.height());
    painter.translate(-m_region.topLeft());
    painter.setClipRect(m_region);
    for (QWidget* window : windows) {
        const QRect placed = window->geometry();
        if (!m_region.intersects(placed))
            continue;
        window->render(&painter, placed.topLeft(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    painter.end();

    // The time moves on only for a frame the writer took, so a refused one does not hold back the
    // next tick.
    if (m_writer->append(std::move(frame), t)) {
        m_lastFrameTime = t;
        ++m_framesWritten;
    }
}
