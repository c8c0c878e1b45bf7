/*
 * Maps navigation keys to signed row counts; the page size is worked out first and handed in, so
 * step() needs no pixels.
 */
#include "ListPaging.h"

#include <QKeyEvent>

#include <algorithm>

namespace ListPaging {

int rowsPerPage(int shownHeight, int rowHeight)
{
    // Also keeps the division below from dividing by zero.
    if (rowHeight <= 0)
        return 1;
    // 100 pixels of 20-pixel rows give 4; 30 pixels give 0, raised to 1.
    return std::max(1, shownHeight / rowHeight - 1);
}

std::optional<int> step(const QKeyEvent* event, int rowsPerPage)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return std::nullopt;
    switch (event->key()) {
    case Qt::Key_Down:
        return 1;
    case Qt::Key_Up:
        return -1;
    case Qt::Key_PageDown:
        return rowsPerPage;
    case Qt::Key_PageUp:
        return -rowsPerPage;
    case Qt::Key_End:
        return kToTheEnd;
    case Qt::Key_Home:
        return -kToTheEnd;
    default:
        return std::nullopt;
    }
}

} // namespace ListPaging
