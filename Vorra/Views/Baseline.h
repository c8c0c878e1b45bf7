#pragma once

class QWidget;

// The distance from a widget's top to the baseline of its first line of text, at its size hint:
// for a label, its first line; for a text area, its first line under the frame and margins; for a
// column of widgets (a vertical box layout), the first one's; for anything else, one line of its
// font centred in its height (as buttons, fields and pickers draw their text). Rows and headers
// line up their parts with it.
int firstBaseline(const QWidget* widget);
