#include "LaunchStamps.h"

#include "AppDelegate.h"
#include "MainWindow.h"

#include "Fields/FieldFrame.h"
#include "RootView/ScreenStack.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWindow>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

void LaunchStamps::startIfAsked(AppDelegate& delegate, const QProcessEnvironment& environment)
{
    const QString path = environment.value(u"VORRA_STAMPS"_s);
    if (path.isEmpty())
        return;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "a");
    if (!file)
        return;
    // Lives as long as the application; the display server's events come through it before Qt's.
    auto* stamps = new LaunchStamps(delegate, file);
    stamps->setParent(qApp);
    qApp->installEventFilter(stamps);
    qApp->installNativeEventFilter(stamps);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, stamps, &LaunchStamps::loopWaits);
    connect(qApp, &QApplication::focusChanged, stamps, [stamps](QWidget*, QWidget* now) {
        // Named for the nearest widget with a name: the box inside a search field is the field.
        while (now && now->objectName().isEmpty())
            now = now->parentWidget();
        if (now)
            stamps->note("focus " + now->objectName().toUtf8());
    });
}

LaunchStamps::LaunchStamps(AppDelegate& delegate, std::FILE* file)
    : m_delegate(delegate)
    , m_file(file)
{
}

LaunchStamps::~LaunchStamps()
{
    qApp->removeNativeEventFilter(this);
    std::fclose(m_file);
}

namespace {

double now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

void LaunchStamps::note(const QByteArray& what)
{
    std::fprintf(m_file, "%.3f %s\n", now(), what.constData());
    std::fflush(m_file);
}

// A turn of the event loop begins with the first event it delivers (every event, timer and queued
// call passes the application's filters) and ends when the loop is about to wait for more.
void LaunchStamps::loopWoke()
{
    if (m_turnStarted < 0)
        m_turnStarted = now();
}

void LaunchStamps::loopWaits()
{
    if (m_turnStarted < 0)
        return;
    const double held = now() - std::exchange(m_turnStarted, -1);
    if (held >= 4)
        note("busy " + QByteArray::number(held, 'f', 1));
}

bool LaunchStamps::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    loopWoke();
    // An X key press (its response type, without the bit that marks a sent event).
    constexpr quint8 keyPress = 2;
    if (type == "xcb_generic_event_t" && (*static_cast<const quint8*>(message) & 0x7f) == keyPress)
        note("key");
    return false;
}

bool LaunchStamps::eventFilter(QObject* watched, QEvent* event)
{
    loopWoke();
    if (event->type() == QEvent::Paint && watched->isWidgetType())
        painted(static_cast<QWidget*>(watched));
    if (m_delivering || !paintsWindow(watched, event))
        return false;
    // Delivered from here, so that what it painted is noted the moment the window has been handed
    // over, not a turn later.
    m_delivering = true;
    QCoreApplication::sendEvent(watched, event);
    m_delivering = false;
    if (m_turnPending)
        turnEnded();
    return true;
}

// An event whose delivery paints the main window and hands it to the display server.
bool LaunchStamps::paintsWindow(QObject* watched, QEvent* event) const
{
    if (event->type() != QEvent::UpdateRequest && event->type() != QEvent::Expose)
        return false;
    const MainWindow* window = m_delegate.window();
    return window && (watched == window || watched == static_cast<QObject*>(window->windowHandle()));
}

void LaunchStamps::painted(QWidget* widget)
{
    MainWindow* window = m_delegate.window();
    if (!window || widget->window() != window)
        return;
    // A caret blinking, a typed letter or a field's frame and buttons are not the window's content.
    bool field = false;
    for (QWidget* up = widget; up && up != window && !field; up = up->parentWidget())
        field = qobject_cast<QLineEdit*>(up) || qobject_cast<FieldFrame*>(up);
    m_contentPainted = m_contentPainted || !field;
    // Named for the nearest widget with a name: a list's viewport is the list.
    QWidget* named = widget;
    while (named && named != window && named->objectName().isEmpty())
        named = named->parentWidget();
    if (!field && named && named != window && !m_namedThisTurn.contains(named->objectName()))
        m_namedThisTurn.append(named->objectName());
    if (m_delegate.isLaunched()) {
        for (QWidget* up = widget; up && up != window; up = up->parentWidget()) {
            auto* stack = qobject_cast<ScreenStack*>(up->parentWidget());
            if (!stack)
                continue;
            for (Screen screen : Screens::all()) {
                const QString name = Screens::rawValue(screen);
                if (stack->screenWidget(screen) == up && !m_screensPainted.contains(name)) {
                    m_screensPainted.insert(name);
                    m_screensThisTurn.append(name);
                }
            }
            break;
        }
    }
    if (!m_turnPending) {
        m_turnPending = true;
        // Noted as the delivery that paints ends; else once this turn has painted the rest of the
        // window and handed it over.
        QTimer::singleShot(0, this, &LaunchStamps::turnEnded);
    }
}

void LaunchStamps::turnEnded()
{
    if (!m_turnPending)
        return; // noted already, as the delivery that painted ended
    m_turnPending = false;
    if (!m_windowPainted) {
        m_windowPainted = true;
        note("window " + QByteArray::number(quint64(m_delegate.window()->winId())));
        note("painted");
    }
    for (const QString& name : std::exchange(m_screensThisTurn, {}))
        note("screen " + name.toUtf8());
    const QStringList named = std::exchange(m_namedThisTurn, {});
    if (std::exchange(m_contentPainted, false))
        note(named.isEmpty() ? QByteArray("drawn") : "drawn " + named.join(u' ').toUtf8());
}
