// The demo recorder's script: the virtual cursor, clicks, typing and captions.
#include "DemoAnchors.h"
#include "DemoRecorder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <cmath>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// In seconds, as are the pauses; a caption must stay open longer than this to be kept.
constexpr double shortestCaption = 0.2;
constexpr double pauseBeforeClick = 0.12;
constexpr double pauseAfterClick = 0.18;
constexpr double spaceDelayFactor = 1.6;

// Cubic ease-in-out: slow start, slow arrival.
double eased(double t)
{
    // The halves meet at 0.5: 0.25 gives 0.0625, 0.75 gives 0.9375, and 1 gives exactly 1.
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2;
}

} // namespace

// Samples already logged keep their fractions of the old region; the video's pixel size does not
// change.
void DemoRecorder::setRegion(const QRectF& region)
{
    m_region = integral(region);
}

void DemoRecorder::wait(double seconds)
{
    if (seconds <= 0 || m_cancelled)
        return;
    QElapsedTimer clock;
    clock.start();
    const qint64 until = qint64(std::ceil(seconds * 1e9));
    QEventLoop loop;
    // `cancel` reaches the loop through this pointer to a local, so it must be taken out again
    // before the function returns. Several can be listed when an event handled during one wait
    // starts another.
    m_waits.append(&loop);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A timer can fire a little early: wait again for what is left.
    while (!m_cancelled && clock.nsecsElapsed() < until) {
        // Rounded up to whole milliseconds, so that a remainder below 1 ms does not become a timer
        // of 0.
        timer.start(int(std::ceil(double(until - clock.nsecsElapsed()) / 1e6)));
        loop.exec();
    }
    m_waits.removeOne(&loop);
}

void DemoRecorder::cancel()
{
    // Set before the loops quit, so each wait finds it and does not go round again.
    m_cancelled = true;
    for (QEventLoop* loop : std::as_const(m_waits))
        loop->quit();
}

DemoRecorder::Sample DemoRecorder::sample() const
{
    // With a region from x = 100 and 800 wide, a cursor at 300 gives 0.25; outside the region the
    // fractions fall below 0 or above 1.
    return { elapsed(), (m_cursor.x() - m_region.left()) / m_region.width(),
        (m_cursor.y() - m_region.top()) / m_region.height() };
}

void DemoRecorder::logCursor()
{
    m_cursorLog.append(sample());
}

void DemoRecorder::recordClick()
{
    m_clicks.append(sample());
}

void DemoRecorder::move(QPointF target, double duration)
{
    const QPointF from = m_cursor;
    // 0.5 s at 30 frames a second makes 15 steps. Less than one step, or a duration of zero,
    // becomes a single jump to the target.
    const double count = std::trunc(double(m_fps) * duration);
    const qint64 steps = count >= 1 ? qint64(count) : 1;
    for (qint64 i = 1; i <= steps; ++i) {
        const double e = eased(double(i) / double(steps));
        m_cursor = from + e * (target - from);
        logCursor();
        wait(duration / double(steps));
    }
}

void DemoRecorder::move(const QString& anchor, double duration)
{
    const auto found = DemoAnchors::shared().frames.constFind(anchor);
    if (found == DemoAnchors::shared().frames.constEnd()) {
        std::fputs(("demo: no anchor "_L1 + anchor + u'\n').toUtf8().constData(), stdout);
        std::fflush(stdout);
        return;
    }
    // The centre is copied before the move waits, as events handled meanwhile may change the table
    // under the iterator.
    move(found->center(), duration);
}

// With an unknown anchor the cursor stays put, and the click is still logged there.
void DemoRecorder::click(const QString& anchor, double duration)
{
    move(anchor, duration);
    wait(pauseBeforeClick);
    recordClick();
    wait(pauseAfterClick);
}

void DemoRecorder::click(QPointF target, double duration)
{
    move(target, duration);
    wait(pauseBeforeClick);
    recordClick();
    wait(pauseAfterClick);
}

void DemoRecorder::type(const QString& text, const std::function<void(const QString&)>& into, double perCharacter)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (graphemes.toNextBoundary() != -1) {
        const qsizetype end = graphemes.position();
        const QStringView character = QStringView(text).mid(start, end - start);
        start = end;
        // Passes the whole text so far, so `into` should replace and not append; an accented
        // letter made of two code points arrives in one piece.
        into(text.left(end));
        wait(character == u" " ? spaceDelayFactor * perCharacter : perCharacter);
    }
}

void DemoRecorder::caption(const QString& text)
{
    // Ending the caption before keeps two captions from overlapping in time.
    closeCaption();
    m_openCaption = Caption { elapsed(), 0, text };
}

void DemoRecorder::clearCaption()
{
    closeCaption();
}

void DemoRecorder::closeCaption()
{
    if (!m_openCaption)
        return;
    const double end = elapsed();
    if (end - m_openCaption->start > shortestCaption)
        m_captions.append({ m_openCaption->start, end, m_openCaption->text });
    m_openCaption.reset();
}
