#pragma once

#include "Quorix/MessageError.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QEventLoop;
class QPainter;
class QTimer;
class QWidget;
class VideoWriter;

// Films the application's own windows inside a rectangle of the screen into "raw.mov" (H.264 in a
// QuickTime movie) in `folder`, over a backdrop, while a demo script moves a virtual cursor, clicks,
// types and shows captions. The cursor, clicks and captions are not drawn into the video: they are
// logged with their times, as fractions of the region, and written beside it by `finish`.
//
// Coordinates are global screen coordinates in pixels of the virtual desktop, y growing downward,
// as Qt gives them; the logs' fractions run from the region's top-left corner. Everything runs on the
// main thread; the script's waits run the event loop, so the application and the frame timer go on.
class DemoRecorder : public QObject {
    Q_OBJECT

public:
    // The recorder's one error, its message its whole content.
    class Failure : public MessageError {
    public:
        using MessageError::MessageError;
    };

    struct Caption {
        double start = 0; // seconds since `start()`
        double end = 0;
        QString text;
        bool operator==(const Caption&) const = default;
    };

    // A cursor or click sample: time in seconds, x and y as fractions of the region.
    using Sample = QList<double>;

    // Makes `folder` (and its parents) and prepares "raw.mov" in it, replacing an older one. The video
    // is at most about 2560 pixels wide and never finer than the screen. Throws `Failure`.
    DemoRecorder(const QString& folder, const QRectF& region, qint64 fps, const QList<QColor>& backdrop,
        QObject* parent = nullptr);
    ~DemoRecorder() override;

    // Starts the movie and the clock, logs the cursor, takes the first frame and starts the frame timer.
    void start();
    // Seconds since `start()`; 0 before.
    double elapsed() const;

    // Script: every wait sleeps on the monotonic clock while the event loop runs on.
    void setRegion(const QRectF& region);
    void wait(double seconds);
    void caption(const QString& text);
    void clearCaption();
    void move(QPointF target, double duration);
    void move(const QString& anchor, double duration);
    void click(const QString& anchor, double duration);
    void click(QPointF target, double duration);
    void recordClick();
    void logCursor();
    // Hands the text to `into` one character (grapheme) more at a time.
    void type(const QString& text, const std::function<void(const QString&)>& into, double perCharacter);
    // Ends every wait at once, now and later; the script's steps still run, without their delays.
    void cancel();

    // Stops the frames, completes "raw.mov" and writes "events.json", "captions.json" and
    // "project.json" beside it. Throws `Failure`.
    void finish(const QString& name);

    const QString& folder() const { return m_folder; }
    const QRectF& region() const { return m_region; }
    qint64 fps() const { return m_fps; }
    double scale() const { return m_scale; }
    QSize pixelSize() const { return m_pixelSize; }
    qint64 framesWritten() const { return m_framesWritten; }
    qint64 failedCaptures() const { return m_failedCaptures; }
    // Frame ticks dropped because the encoder had not caught up.
    qint64 droppedFrames() const { return m_droppedFrames; }
    QPointF cursor() const { return m_cursor; }
    const QList<Sample>& cursorLog() const { return m_cursorLog; }
    const QList<Sample>& clicks() const { return m_clicks; }
    const QList<Caption>& captions() const { return m_captions; }

    // The smallest rectangle with whole-number edges containing `rect`.
    static QRectF integral(const QRectF& rect);

private:
    void captureFrame();
    void closeCaption();
    void drawBackdrop(QPainter& painter) const;
    QList<QWidget*> windowsBackToFront() const;
    Sample sample() const;
    void writeFiles(const QString& name, double duration);

    QString m_folder;
    QRectF m_region;
    qint64 m_fps = 1;
    double m_scale = 1;
    QList<QColor> m_backdrop;
    QSize m_pixelSize;
    std::unique_ptr<VideoWriter> m_writer;
    QElapsedTimer m_clock;
    QTimer* m_timer = nullptr;
    double m_lastFrameTime = -1;
    qint64 m_failedCaptures = 0;
    qint64 m_framesWritten = 0;
    qint64 m_droppedFrames = 0;
    QPointF m_cursor;
    QList<Sample> m_cursorLog;
    QList<Sample> m_clicks;
    QList<Caption> m_captions;
    std::optional<Caption> m_openCaption; // its end unused
    bool m_cancelled = false;
    QList<QEventLoop*> m_waits;
};
