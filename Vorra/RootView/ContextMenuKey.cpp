#include "ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

ContextMenuKey::ContextMenuKey(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

ContextMenuKey::~ContextMenuKey()
{
    qApp->removeEventFilter(this);
}

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier || !widget)
        return false;
    key->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return false; // the key comes as a key press, to be taken here
    if (QWindow* window = widget->window()->windowHandle(); window && !key->isAutoRepeat()) {
        // The event the window system sends the window for the Menu key, which the window hands to
        // what has the keyboard (an open menu's item, else the widget with the focus) at its caret.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(window, &menu);
    }
    return true;
}
