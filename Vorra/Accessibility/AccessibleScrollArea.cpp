/*
 * Builds the list of widgets a scroll area shows afresh for each question, so that count, lookup
 * by index or widget and hit test answer from what is shown at that moment.
 */
#include "AccessibleScrollArea.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

AccessibleScrollArea::AccessibleScrollArea(QAbstractScrollArea* area)
    : QAccessibleWidget(area, QAccessible::Client)
{
}

// The order is view, horizontal bar, vertical bar, corner, with a hidden bar or corner left out,
// so indexes shift: with only the vertical bar shown, its container is child 1.
QWidgetList AccessibleScrollArea::shownChildren() const
{
    const auto* area = static_cast<const QAbstractScrollArea*>(widget());
    QWidgetList children;
    if (!area)
        return children;
    if (QWidget* view = area->viewport())
        children.append(view);
    for (const QScrollBar* bar : { area->horizontalScrollBar(), area->verticalScrollBar() }) {
        if (bar && bar->isVisible())
            children.append(bar->parentWidget());
    }
    if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible())
        children.append(corner);
    return children;
}

bool AccessibleScrollArea::isValid() const
{
    const auto* area = static_cast<const QAbstractScrollArea*>(widget());
    return QAccessibleWidget::isValid() && area && area->viewport();
}

int AccessibleScrollArea::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface* AccessibleScrollArea::child(int index) const
{
    // value() gives null for an index outside the list, negative ones included, and a null object
    // has no interface.
    return QAccessible::queryAccessibleInterface(shownChildren().value(index));
}

int AccessibleScrollArea::indexOfChild(const QAccessibleInterface* child) const
{
    auto* shown = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
    return shown ? int(shownChildren().indexOf(shown)) : -1;
}

QAccessibleInterface* AccessibleScrollArea::childAt(int x, int y) const
{
    if (!widget() || !widget()->isVisible())
        return nullptr;
    for (QWidget* shown : shownChildren()) {
        if (QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size()).contains(x, y))
            return QAccessible::queryAccessibleInterface(shown);
    }
    return nullptr;
}
