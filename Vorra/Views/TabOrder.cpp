#include "TabOrder.h"

#include <QSet>
#include <QWidget>

namespace {

// The widget and the widgets inside it, in the window's order from the widget on: all of them,
// wherever an earlier order left them. The walk ends as soon as the last of them is met, which is
// at once when they stand together, as they do once placed: the cost is that of the widget's own
// contents, not of the window's.
QList<QWidget*> block(QWidget* widget)
{
    // A menu or another window made inside the widget has a chain of its own.
    QSet<QWidget*> wanted;
    const QWidget* window = widget->window();
    for (QWidget* inside : widget->findChildren<QWidget*>()) {
        if (inside->window() == window)
            wanted.insert(inside);
    }
    QList<QWidget*> members { widget };
    members.reserve(wanted.size() + 1);
    for (QWidget* w = widget->nextInFocusChain(); w && w != widget && members.size() <= wanted.size();
         w = w->nextInFocusChain()) {
        if (wanted.contains(w))
            members.append(w);
    }
    return members;
}

// The blocks of the widgets, one after the other, null widgets left out.
QList<QWidget*> blocks(const QList<QWidget*>& widgets)
{
    QList<QWidget*> members;
    for (QWidget* widget : widgets) {
        if (widget)
            members += block(widget);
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
    QSet<QWidget*> seen;
    seen.reserve(widgets.size() + 2);
    // The window too. setTabOrder leaves a widget where it is when the stop it finds before it,
    // looking back past everything that takes no focus, is `after` already; looking back past the
    // window too, round to the end of the chain, it would leave a widget at the window's start
    // (where the keyboard goes as the window opens) for one that follows `after`.
    QWidget* window = after->window();
    for (QWidget* widget : QList<QWidget*> { window, after } + widgets) {
        if (!seen.contains(widget)) {
            seen.insert(widget);
            held.append({ widget, widget->focusProxy(), widget->focusPolicy() });
        }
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
    placeBefore(QList<QWidget*> { widget }, before);
}

void placeBefore(const QList<QWidget*>& widgets, QWidget* before)
{
    if (!before)
        return;
    QList<QWidget*> placed;
    for (QWidget* widget : widgets) {
        if (widget && widget != before && !widget->isAncestorOf(before) && widget->window() == before->window())
            placed.append(widget);
    }
    if (placed.isEmpty())
        return;
    const QList<QWidget*> moving = blocks(placed);
    const QSet<QWidget*> movingSet(moving.begin(), moving.end());
    // What comes right before `before`, whatever it holds (nothing lies between the two).
    QWidget* previous = before->previousInFocusChain();
    while (previous && previous != before && movingSet.contains(previous))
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

void placeLast(QWidget* container, const QList<QWidget*>& widgets)
{
    if (!container)
        return;
    const QList<QWidget*> moving = blocks(widgets);
    const QSet<QWidget*> movingSet(moving.begin(), moving.end());
    QWidget* last = nullptr;
    for (QWidget* member : block(container)) {
        if (!movingSet.contains(member))
            last = member;
    }
    if (!last)
        return;
    QList<QWidget*> order { last };
    for (QWidget* widget : widgets) {
        if (widget && container->isAncestorOf(widget))
            order.append(widget);
    }
    chain(order);
}

} // namespace TabOrder
