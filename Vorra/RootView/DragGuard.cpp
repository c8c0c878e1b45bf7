#include "DragGuard.h"

#include <QApplication>
#include <QChildEvent>
#include <QDrag>
#include <QMouseEvent>
#include <QWidget>

#include <utility>

DragGuard::DragGuard(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

DragGuard::~DragGuard()
{
    qApp->removeEventFilter(this);
}

bool DragGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched->isWidgetType())
            pressed(static_cast<QWidget*>(watched), static_cast<const QMouseEvent*>(event));
        return false;
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent*>(event)->button() == m_press.button)
            m_press.held = false;
        return false;
    case QEvent::MouseMove:
        // The button of a press that has dragged, still held: it drags and selects nothing more.
        return m_press.dragged && watched->isWidgetType()
            && (static_cast<const QMouseEvent*>(event)->buttons() & m_press.button);
    case QEvent::ChildAdded:
        childAdded(watched, static_cast<const QChildEvent*>(event)->child());
        return false;
    default:
        return false;
    }
}

void DragGuard::pressed(QWidget* widget, const QMouseEvent* event)
{
    // The same press, passed on to a container of what it went down on, which did not take it.
    if (m_press.widget && m_press.held && event->timestamp() == m_press.time && widget->isAncestorOf(m_press.widget))
        return;
    m_press = { m_press.serial + 1, widget, event->position().toPoint(), event->button(), event->timestamp() };
}

void DragGuard::childAdded(QObject* parent, QObject* child)
{
    if (!m_press.widget || child->isWidgetType() || !parent->isWidgetType())
        return;
    const auto* container = static_cast<const QWidget*>(parent);
    if (container != m_press.widget && !container->isAncestorOf(m_press.widget))
        return;
    if (m_made.isEmpty())
        QMetaObject::invokeMethod(this, &DragGuard::meetDrags, Qt::QueuedConnection);
    m_made.append(child);
    // Deleted later, which is once the event being handled now has been handled, and with it the
    // drag it started, if any: an object is deleted later only when the loop it was deleted from has
    // control again, never in the loop a drag runs of its own. The release must come after what
    // started the drag has returned, or a box of lines goes on scrolling.
    if (!m_handled) {
        m_handled = new QObject(this);
        connect(m_handled, &QObject::destroyed, this, [this, press = m_press.serial] { handled(press); });
        m_handled->deleteLater();
    }
}

void DragGuard::meetDrags()
{
    const QList<QPointer<QObject>> made = std::exchange(m_made, {});
    for (const QPointer<QObject>& object : made) {
        if (!qobject_cast<QDrag*>(object.data()))
            continue;
        // A second drag of one press, or one with no button held (a timer's), which no release
        // would end.
        if (m_press.dragged || !m_press.held)
            QDrag::cancel();
        else
            m_press.dragged = true;
    }
}

void DragGuard::handled(int press)
{
    QWidget* widget = m_press.widget;
    if (press != m_press.serial || !widget || !m_press.dragged || std::exchange(m_press.ended, true))
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, m_press.at, widget->mapToGlobal(m_press.at), m_press.button,
        Qt::NoButton, QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(widget, &release);
}
