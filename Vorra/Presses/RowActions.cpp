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

int RowActions::chosenRow(const QAbstractItemView* view) const
{
    const QAbstractItemModel* model = view->model();
    const int count = model ? model->rowCount(view->rootIndex()) : 0;
    for (int row = 0; row < count; ++row) {
        if (isRowSelected(model->index(row, 0, view->rootIndex())))
            return row;
    }
    return -1;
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
    // The mark lies just outside this: inside the row, it stays clear of the rows around it.
    return rowRect.adjusted(3, 3, -3, -3);
}

RowActions* RowActions::of(const QAbstractItemView* view)
{
    static RowActions plain;
    if (!view)
        return &plain;
    if (auto* own = dynamic_cast<RowActions*>(const_cast<QAbstractItemView*>(view)))
        return own;
    auto* delegate = dynamic_cast<RowActions*>(view->itemDelegate());
    return delegate ? delegate : &plain;
}
