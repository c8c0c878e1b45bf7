#include "TabOrder.h"

#include <QWidget>

#include <algorithm>

namespace {

// The widget and the widgets inside it, in the window's order from the widget on: all of them,
// wherever an earlier order left them.
QList<QWidget*> block(QWidget* widget)
{
    QList<QWidget*> members { widget };
    for (QWidget* w = widget->nextInFocusChain(); w && w != widget; w = w->nextInFocusChain()) {
        if (widget->isAncestorOf(w))
            members.append(w);
    }
    return members;
}

// Chains the widgets one after the other, `after` first. QWidget::setTabOrder moves only a widget
// that takes the focus itself, and one that hands it to a box inside it drags along what it takes
// for the rest of itself: for the while of the moves each is a plain stop of its own.
void chainWidgets(QWidget* after, const QList<QWidget*>& widgets)
{
    struct Held {
        QWidget* widget;
        QWidget* proxy;
        Qt::FocusPolicy policy;
    };
    QList<Held> held;
    held.reserve(widgets.size() + 2);
    // The window too. setTabOrder leaves a widget where it is when the stop it finds before it,
    // looking back past everything that takes no focus, is `after` already; looking back past the
    // window too, round to the end of the chain, it would leave a widget at the window's start
    // (where the keyboard goes as the window opens) for one that follows `after`.
    QWidget* window = after->window();
    for (QWidget* widget : QList<QWidget*> { window, after } + widgets) {
        if (std::none_of(held.begin(), held.end(), [widget](const Held& h) { return h.widget == widget; }))
            held.append({ widget, widget->focusProxy(), widget->focusPolicy() });
    }
    // A policy set on a widget with a proxy would pass on to the proxy: the proxies go first.
    for (const Held& h : std::as_const(held))
        h.widget->setFocusProxy(nullptr);
    for (const Held& h : std::as_const(held))
        h.widget->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = after;
    for (QWidget* widget : widgets) {
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    for (const Held& h : std::as_const(held))
        h.widget->setFocusPolicy(h.policy);
    for (const Held& h : std::as_const(held))
        h.widget->setFocusProxy(h.proxy);
}

} // namespace

namespace TabOrder {

QWidget* placeAfter(QWidget* after, QWidget* widget)
{
    if (!widget)
        return after;
    const QList<QWidget*> moving = block(widget);
    if (!after || after == widget || widget->isAncestorOf(after) || after->window() != widget->window())
        return moving.last();
    // Whatever is inside `after` stays with it.
    chainWidgets(block(after).last(), moving);
    return moving.last();
}

void placeBefore(QWidget* widget, QWidget* before)
{
    if (!widget || !before || widget == before || widget->isAncestorOf(before) || widget->window() != before->window())
        return;
    const QList<QWidget*> moving = block(widget);
    // What comes right before `before`, whatever it holds (nothing lies between the two).
    QWidget* previous = before->previousInFocusChain();
    while (previous && previous != before && moving.contains(previous))
        previous = previous->previousInFocusChain();
    if (previous && previous != before)
        chainWidgets(previous, moving);
}

void placeFirst(QWidget* widget)
{
    if (widget && !widget->isWindow())
        chainWidgets(widget->window(), block(widget));
}

void chain(const QList<QWidget*>& widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (widget)
            previous = previous ? placeAfter(previous, widget) : block(widget).last();
    }
}

} // namespace TabOrder
