#pragma once

#include <QString>
#include <QStringView>

// Characters a person cannot see, which yet change what a text is, known by their own Unicode
// properties: the controls (Cc), the format characters (Cf: the marks, embeddings, overrides and
// isolates of direction, the characters of no width, the soft hyphen, the invisible operators, the
// tags), the line and paragraph separators (Zl, Zp), and the other characters Unicode calls
// default-ignorable (the variation selectors, the grapheme joiner, the Hangul fillers and the code
// points kept for more such). A name holding them reads one way on the screen and another in a file,
// a comparison or a tax return; an override can even turn the rest of a printed line round.
//
// A few of them change how the characters beside them are drawn, and a text keeps those where
// Unicode's rules give them that work (`shows`):
// - a joiner (U+200D) or non-joiner (U+200C) after a virama, as the contextual rules of
//   internationalised domain names allow them (the Malayalam chillu «ന്‍», Sinhala's «ශ්‍ර»,
//   Marathi's eyelash ra «र्‍ह»), and a joiner before one, which the Unicode standard gives Bengali for ra
//   with ya-phala «র‍্য»;
// - a non-joiner between letters that would otherwise join, as Persian writes «علی‌رضا»;
// - a joiner that Unicode's rules for the characters a person sees put inside one, as in the emoji
//   «👩‍💻»; and the tags of an emoji flag, ended by the cancel tag;
// - a variation selector after a character it picks a form of: a symbol, punctuation or a digit
//   (an emoji's colour or text form), an ideograph, a Mongolian letter.
// A code (a tax ID, a number, a date, a document's number, a file's name) keeps none of them.
//
// The format characters that draw a sign of their own (Unicode's prepended concatenation marks: the
// Arabic number sign «؀», the end of an ayah «۝», the Kaithi number sign) are seen, in every text.
namespace UnseenText {

enum class Kind {
    text, // a name, an address, a note: keeps what shows
    code, // a tax ID, a number, a date, a document's number, a file's name: keeps nothing unseen
};

bool isUnseen(char32_t c);
// Whether the text is made only of ASCII characters that are seen (the space to the tilde), as most
// texts are: every rule keeps such a text as it is.
bool isSeenAscii(QStringView text);

// Whether the unseen character starting at `at` changes how the text around it is drawn. With a
// caret right after it at the end of a line, a joiner after a character that can be seen waits for
// what the person types next.
bool shows(QStringView text, qsizetype at, qsizetype caret = -1);

// The text without its unseen characters, line breaks, tabs and joiners among them: a code as
// every reading of it takes it. A text with nothing to leave out is given back without a copy.
QString withoutUnseen(const QString& text);
QString withoutUnseen(QStringView text);

// The text as a code keeps it (a tax ID, a PAN, an IFSC, an account number, a UPI ID, an HSN code):
// none of its unseen characters, and no blank of any kind either (a space, a no-break space, a line
// break, a tab, a line or paragraph separator), so that «27AAPFU» and «0939F1ZV» pasted on two lines
// are the fifteen characters of one GSTIN. A text with nothing to leave out is given back as it is, without a copy.
// `caret` moves with the text before it.
QString asCode(const QString& text, int* caret = nullptr);

// The text as a box of one line keeps it: each run of line breaks and tabs a space (none beside a
// blank or at either end of the text), and of the other unseen characters only those that show in a
// text. A text with nothing to change is given back as it is, without a copy. `caret` moves with
// the text before it; where the text is being typed (`typing`), a joiner right before it waits for
// what comes next.
QString asOneLine(const QString& text, Kind kind = Kind::text, int* caret = nullptr, bool typing = true);

// The text as a box of several lines keeps it, and a document or a file written out carries it:
// its line breaks (every other kind of line break as "\n") and tabs, and of the other unseen
// characters only those that show. A text with nothing to change is given back as it is, without
// a copy. `caret` moves with the text before it; where the text is being typed (`typing`), a joiner
// right before it waits for what comes next.
QString printable(const QString& text, int* caret = nullptr, bool typing = true);

} // namespace UnseenText
