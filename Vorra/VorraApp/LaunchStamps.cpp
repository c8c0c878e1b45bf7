#include "LaunchStamps.h"

#include "AppDelegate.h"
#include "MainWindow.h"

#include "Fields/FieldFrame.h"
#include "RootView/ScreenStack.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QTimer>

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

void LaunchStamps::note(const QByteArray& what)
{
    const double ms
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(m_file, "%.3f %s\n", ms, what.constData());
    std::fflush(m_file);
}

bool LaunchStamps::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    // An X key press (its response type, without the bit that marks a sent event).
    constexpr quint8 keyPress = 2;
    if (type == "xcb_generic_event_t" && (*static_cast<const quint8*>(message) & 0x7f) == keyPress)
        note("key");
    return false;
}

bool LaunchStamps::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType())
        painted(static_cast<QWidget*>(watched));
    return false;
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
        // Once this turn has painted the rest of the window and handed it to the display.
        QTimer::singleShot(0, this, &LaunchStamps::turnEnded);
    }
}

void LaunchStamps::turnEnded()
{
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
