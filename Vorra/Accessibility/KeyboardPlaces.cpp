#include "KeyboardPlaces.h"

#include <QAbstractItemView>

namespace {

// The first child of `widget` that keeps a place of the kind.
template <typename Place>
const Place* placeAmong(const QObject* widget)
{
    if (!widget)
        return nullptr;
    for (const QObject* child : widget->children()) {
        if (const auto* place = dynamic_cast<const Place*>(child))
            return place;
    }
    return nullptr;
}

} // namespace

const RowPlace* RowPlace::of(const QAbstractItemView* view)
{
    return placeAmong<RowPlace>(view);
}

const TablePlace* TablePlace::of(const QWidget* widget)
{
    return placeAmong<TablePlace>(widget);
}
