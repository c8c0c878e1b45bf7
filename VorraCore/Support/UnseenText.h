#pragma once

#include <QString>
#include <QStringView>

// Characters a person cannot see in a line of text, which yet change what the text is: the control
// characters (C0, DEL and C1), the marks, embeddings, overrides and isolates that set the direction
// of what follows (U+061C, U+200E, U+200F, U+202A–U+202E, U+2066–U+2069), and the characters of no
// width (U+200B–U+200D, U+2060, U+FEFF). A name holding them reads one way on the screen and another
// in a file or a comparison; an override can even turn the rest of a printed line round. Line breaks
// and tabs are control characters too: a caller that keeps them as blanks (a box of one line turns
// each into a space) does so before it asks for the text without the rest.
namespace UnseenText {

bool isUnseen(QChar c);
bool holdsUnseen(QStringView text);

// The text without its unseen characters, line breaks and tabs among them.
QString withoutUnseen(QStringView text);

// The text as one line: each line break and tab a space, the other unseen characters left out. A
// name made of the text (a file's, a document's title) reads as the text does on the screen.
QString asOneLine(QStringView text);

// The text as a document or a file written out carries it: without its unseen characters, but with
// its line breaks and tabs, which lay out a text of many lines (an address, a note). A text with
// nothing to take out is given back as it is, without a copy.
QString printable(const QString& text);

} // namespace UnseenText
