#include "DoubleClickGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>

DoubleClickGuard::DoubleClickGuard(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

DoubleClickGuard::~DoubleClickGuard()
{
    qApp->removeEventFilter(this);
}

bool DoubleClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    // The release that ends a double-click finds the button not pressed, and presses nothing either.
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QAbstractButton*>(watched)) {
        event->accept();
        return true;
    }
    return false;
}
