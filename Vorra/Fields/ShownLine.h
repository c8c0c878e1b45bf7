#pragma once

#include <QRect>

class QFont;
class QLineEdit;
class QString;
class QStyleOptionFrame;

// Where a one-line box lays its line of text, as QLineEdit lays it, and how a text is drawn there in
// place of the box's own while no one edits it (ShownText: a text cut with an ellipsis, a figure in
// smaller type). `panel` is the box's style option.
namespace ShownLine {

// The contents less the text margins, and a small margin of the box's own either side; as tall as
// the text or a line of the font, centred in the contents.
QRect of(const QLineEdit& box, const QStyleOptionFrame& panel);
// Draws the box's panel, then `shown` on its line: in the box's font from the start of the line, on
// the baseline the box draws its text on; in a smaller font, centred on the line, aligned as the
// box aligns its text.
void draw(QLineEdit& box, const QStyleOptionFrame& panel, const QString& shown, const QFont& font);

} // namespace ShownLine
