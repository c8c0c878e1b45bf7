#include "TabOrder.h"

#include <QList>
#include <QWidget>

namespace TabOrder {

QWidget* placeAfter(QWidget* after, QWidget* container)
{
    if (!after || !container)
        return after;
    // The container's widgets lie together in the window's chain, in their own order.
    QList<QWidget*> stops;
    for (QWidget* widget = container->nextInFocusChain(); widget != container && container->isAncestorOf(widget);
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            stops.append(widget);
    }
    for (QWidget* stop : std::as_const(stops)) {
        QWidget::setTabOrder(after, stop);
        after = stop;
    }
    return after;
}

} // namespace TabOrder
