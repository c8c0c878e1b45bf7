#include "BlockedKeys.h"

#include <QApplication>
#include <QList>
#include <QWindow>

namespace {

const QWindow* above(const QWindow* window)
{
    return window->parent() ? window->parent() : window->transientParent();
}

// Whether `window` is `in` or lies in it, as a child or as a window opened over it (its menu, its sheet).
bool liesIn(const QWindow* window, const QWindow* in)
{
    for (const QWindow* up = window; up; up = above(up)) {
        if (up == in)
            return true;
    }
    return false;
}

// Whether the modal window blocks `window`, as Qt decides it: one modal to the application blocks every
// window but its own; one modal to its window blocks that window and the windows that one lies in.
bool blocks(const QWindow* modal, const QWindow* window)
{
    if (!modal->isVisible() || !modal->isModal() || liesIn(window, modal))
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    for (const QWindow* up = window; up; up = above(up)) {
        if (liesIn(modal, up))
            return true;
    }
    return false;
}

// The modal window that blocks `window`, the one Qt shows on top first.
QWindow* blockerOf(const QWindow* window)
{
    if (QWindow* top = QGuiApplication::modalWindow(); top && blocks(top, window))
        return top;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* modal : windows) {
        if (blocks(modal, window))
            return modal;
    }
    return nullptr;
}

} // namespace

namespace BlockedKeys {

QWindow* receiver(QWindow* addressed)
{
    // A menu open takes every key, wherever it was opened.
    if (!addressed || !QGuiApplication::modalWindow() || addressed->type() == Qt::Popup
        || QApplication::activePopupWidget())
        return addressed;
    QWindow* to = addressed;
    QList<const QWindow*> been { addressed };
    for (QWindow* modal = blockerOf(to); modal && !been.contains(modal); modal = blockerOf(to)) {
        been.append(modal);
        to = modal;
    }
    if (to != addressed && QGuiApplication::focusWindow() != to)
        to->requestActivate();
    return to;
}

} // namespace BlockedKeys
