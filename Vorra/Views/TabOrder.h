#pragma once

#include <QList>

class QWidget;

// The Tab key's order where the order the page was built in does not give it: widgets that come
// after the page was built (the rows of a list made anew) would otherwise come last in the window,
// after everything built before them; and an editor's buttons that make or remove records come
// after its fields, so that the keys of a person working down the fields never reach them by chance.
//
// A widget always moves with everything inside it, in its own order, the widgets that take no focus
// themselves included: a field's frame hands its focus to the box inside it, and a frame left behind
// elsewhere in the window would still be a stop of the forward Tab key (though not of the backward
// one) that takes the keyboard back into the box, so that Tab would go round in a loop and Shift+Tab
// would not retrace it.
namespace TabOrder {

// Puts `widget` with everything inside it right after `after` and everything inside that, and
// returns the last widget it moved; `after` null leaves the order as it is.
QWidget* placeAfter(QWidget* after, QWidget* widget);
// Puts `widget` with everything inside it right before `before`.
void placeBefore(QWidget* widget, QWidget* before);
// Puts the widgets, each with everything inside it, right before `before`, in the order given.
void placeBefore(const QList<QWidget*>& widgets, QWidget* before);
// Puts `widget` with everything inside it first in its window: where the keyboard goes as the
// window opens.
void placeFirst(QWidget* widget);
// Puts the widgets one after the other in the order given (null ones left out); the first stays
// where it is.
void chain(const QList<QWidget*>& widgets);
// Puts the widgets inside `container` after everything else inside it, in the order given: an
// editor's or a page's buttons that make or remove records, after all of its fields.
void placeLast(QWidget* container, const QList<QWidget*>& widgets);
//
// Each costs in proportion to the widgets moved and what they hold, not to the whole window: a
// draft of hundreds of lines places them at once.

} // namespace TabOrder
