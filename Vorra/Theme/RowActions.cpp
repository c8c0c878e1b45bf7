/*
 * Gives neutral answers about a view's rows: none is selected or pressable, none has buttons or a
 * menu, and the focus area is the whole row. RowActions::of finds the object to ask.
 */
#include "RowActions.h"

#include <QAbstractItemView>

QString RowActions::rowName(const QModelIndex& index) const
{
    const QString text = index.data(Qt::AccessibleTextRole).toString();
    return text.isEmpty() ? index.data(Qt::DisplayRole).toString() : text;
}

bool RowActions::isRowSelected(const QModelIndex&) const
{
    return false;
}

bool RowActions::isRowPressable(const QModelIndex&) const
{
    return false;
}

void RowActions::pressRow(const QModelIndex&) { }

QList<RowActions::Button> RowActions::rowButtons(const QModelIndex&, const QRect&) const
{
    return {};
}

void RowActions::pressButton(const QModelIndex&, int) { }

QMenu* RowActions::openMenu(const QModelIndex&, int) const
{
    return nullptr;
}

QRect RowActions::focusRect(const QModelIndex&, const QRect& rowRect) const
{
    return rowRect;
}

RowActions* RowActions::of(const QAbstractItemView* view)
{
    if (!view)
        return nullptr;
    // The view is tried before its delegate, so its own answers win; the result is null when
    // neither is a RowActions.
    if (auto* own = dynamic_cast<RowActions*>(const_cast<QAbstractItemView*>(view)))
        return own;
    return dynamic_cast<RowActions*>(view->itemDelegate());
}
