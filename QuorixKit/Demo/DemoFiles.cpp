// Ending a recording: the completed movie and the three JSON files beside it.
#include "DemoRecorder.h"
#include "VideoWriter.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns each sample into [time, x, y]; `value()` puts 0 in place of a number the sample lacks.
QJsonArray samples(const QList<DemoRecorder::Sample>& list)
{
    QJsonArray array;
    for (const DemoRecorder::Sample& entry : list)
        array.append(QJsonArray { entry.value(0), entry.value(1), entry.value(2) });
    return array;
}

// One plain write that replaces the file.
void writeJSON(const QString& path, const QJsonDocument& document)
{
    QFile file(path);
    const QByteArray bytes = document.toJson(QJsonDocument::Indented);
    // The flush brings out a failure of the buffered write here, while it can still be thrown; on
    // closing it would go unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw DemoRecorder::Failure(u"The file "_s + path + u" couldn’t be written: "_s + file.errorString());
}

} // namespace

// Closes the open caption, takes a last frame and only then reads the duration, so the length
// written to the files reaches past both.
void DemoRecorder::finish(const QString& name)
{
    closeCaption();
    if (m_timer)
        m_timer->stop();
    // Skipped by `captureFrame` itself when the last frame is less than half a frame interval old.
    captureFrame();
    const double duration = elapsed();

    // Cancelling removes the empty movie, and the throw comes before any JSON file is written.
    if (m_framesWritten == 0) {
        m_writer->cancelWriting();
        throw Failure(u"No frames were captured ("_s + QString::number(m_failedCaptures)
            + u" failed). Is the window on screen inside the region?"_s);
    }
    // The encoder finishes on a thread of its own while the event loop runs on.
    QFutureWatcher<void> watcher;
    // The signal is connected before the future is set, so the end of the work cannot slip by
    // unheard.
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    // `finishWriting` joins the encoder's thread, which would block the main thread, so it runs in
    // the thread pool. The lambda borrows the writer: the recorder must live until the loop
    // returns.
    watcher.setFuture(QtConcurrent::run([writer = m_writer.get()] { writer->finishWriting(); }));
    if (!watcher.isFinished())
        loop.exec();
    // An encoding that failed earlier also ends up here, as `finishWriting` then returns at once
    // and the status stays failed.
    if (m_writer->status() != VideoWriter::Status::completed)
        throw Failure(m_writer->errorDescription());
    writeFiles(name, duration);
}

// Writes the files one after another; a failure throws and leaves those already written in place.
void DemoRecorder::writeFiles(const QString& name, double duration)
{
    const QDir folder(m_folder);
    const QJsonObject events {
        { u"version"_s, 1 },
        { u"duration"_s, duration },
        { u"cursor"_s, samples(m_cursorLog) },
        { u"clicks"_s, samples(m_clicks) },
    };
    writeJSON(folder.filePath(u"events.json"_s), QJsonDocument(events));

    QJsonArray captions;
    for (const Caption& caption : std::as_const(m_captions))
        captions.append(
            QJsonObject { { u"start"_s, caption.start }, { u"end"_s, caption.end }, { u"text"_s, caption.text } });
    writeJSON(folder.filePath(u"captions.json"_s), QJsonDocument(captions));

    const QJsonObject project {
        { u"name"_s, name },
        { u"created"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate) },
        { u"duration"_s, duration },
        { u"width"_s, double(m_pixelSize.width()) },
        { u"height"_s, double(m_pixelSize.height()) },
        { u"hasCamera"_s, false },
        { u"cameraOffset"_s, 0 },
        { u"hasAudio"_s, false },
        { u"settings"_s, QJsonObject() },
    };
    writeJSON(folder.filePath(u"project.json"_s), QJsonDocument(project));
}
