#pragma once

#include <optional>

class QKeyEvent;

// The keys that move a list's selection, as in every list of the desktop: Up and Down one row, Page
// Up and Page Down a screenful, Home and End to either end. The list moves its selection by the
// step, clamped to its rows.
namespace ListPaging {

// A step past any end: the list clamps it to its first or last row.
inline constexpr int kToTheEnd = 1 << 30;

// How many rows a Page Down moves where `shownHeight` pixels of rows `rowHeight` tall are in sight:
// the rows that fit, less one, so that the row selected before stays in sight; never less than one.
int rowsPerPage(int shownHeight, int rowHeight);

// The step a key asks for, in rows (after or before), or none for any other key or a key held
// with Ctrl, Alt or Shift.
std::optional<int> step(const QKeyEvent* event, int rowsPerPage);

} // namespace ListPaging
