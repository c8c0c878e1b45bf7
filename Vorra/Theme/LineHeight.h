#pragma once

class QFont;
class QString;

// How tall a line of text is drawn: by the metrics of every font its signs are drawn in, the font's
// own and those that stand in for it where it has no sign of its own. The Arabic number sign «؀» in
// a monospaced narration is drawn in an Arabic font, which reaches further above and below the line
// than the narration's: a line given only its own font's room cuts it, and the sign goes unseen.
namespace LineHeight {

// The spacing of lines of the text in the font: the font's own line spacing, or more where a sign
// of the text is drawn in a taller font.
int of(const QString& text, const QFont& font);

} // namespace LineHeight
