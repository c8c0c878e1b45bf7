#include "EditingSpan.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

QWidget* keyboardOf(QWidget* box)
{
    QWidget* widget = box;
    while (widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

} // namespace

EditingSpan::EditingSpan(QWidget* box)
    : QObject(box)
    , m_box(box)
    , m_keyboard(keyboardOf(box))
{
    box->installEventFilter(this);
    if (m_keyboard != box)
        m_keyboard->installEventFilter(this);
}

bool EditingSpan::hasKeyboard() const
{
    return m_keyboard && m_keyboard->hasFocus();
}

bool EditingSpan::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Back from a menu that took no keyboard of its own (a box's menu), which tells the box so
        // and nothing else: it is no longer away.
        if (watched == m_keyboard && m_away)
            disconnect(std::exchange(m_away, {}));
        if (watched == m_keyboard)
            setEditing(true);
        break;
    case QEvent::FocusOut:
        if (watched == m_keyboard)
            focusLeft(static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::Hide:
        // Gone from the screen while its window was behind: the box is left as the window comes
        // back. A window minimised hides it on its own; that is no leaving.
        if (watched == m_box && m_editing && !hasKeyboard() && !event->spontaneous())
            setEditing(false);
        break;
    default:
        break;
    }
    return false;
}

void EditingSpan::focusLeft(Qt::FocusReason reason)
{
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        awayFromWindow();
    } else if (reason == Qt::MouseFocusReason && m_holds && m_holds()) {
        QTimer::singleShot(0, this, [this] {
            if (!hasKeyboard())
                setEditing(false);
        });
    } else {
        setEditing(false);
    }
}

void EditingSpan::awayFromWindow()
{
    if (m_away || !m_editing)
        return;
    m_away = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now == m_keyboard)
            disconnect(std::exchange(m_away, {}));
        else if (now && now->window() == m_box->window())
            setEditing(false);
    });
}

void EditingSpan::setEditing(bool editing)
{
    if (!editing && m_away)
        disconnect(std::exchange(m_away, {}));
    if (editing == m_editing)
        return;
    m_editing = editing;
    emit editingChanged(editing);
}
