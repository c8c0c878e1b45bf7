#pragma once

#include <QFont>
#include <QString>

// What a box that no one is editing draws of its text on its line, `width` wide: a text wider than
// the line shows its start and ends in an ellipsis (a long vendor or client name in a narrow
// window), never a part scrolled to wherever the caret last was; a figure (a number field's, whose
// last digits matter as much as its first) is drawn smaller rather than cut, down to the smallest
// size that reads, and cut with an ellipsis only in a box too narrow for it at that size.
namespace ShownText {

enum class Kind { text, figure };

// The font the text is drawn in: the box's, or for a figure wider than the line one just small
// enough that it fits, never below the smallest size.
QFont font(const QFont& font, const QString& text, int width, Kind kind);
// The text as drawn in that font.
QString text(const QFont& font, const QString& text, int width, Kind kind);

} // namespace ShownText
