#pragma once

class QWidget;

// The Tab key's order where widgets come after the page was built (the rows of a list made anew):
// they would otherwise come last in the window, after everything built before them.
namespace TabOrder {

// Puts the stops of the Tab key inside `container` (in their own order) right after `after`, and
// returns the last of them, or `after` when the container has none.
QWidget* placeAfter(QWidget* after, QWidget* container);

} // namespace TabOrder
