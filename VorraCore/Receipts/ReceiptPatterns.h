#pragma once

#include <QRegularExpression>
#include <QStringView>

// Regular expressions for receipt text, with the Unicode meaning of the character classes: "\d" is
// any decimal digit (Nd), "\s" is [\t\n\f\r\p{Z}] so a no-break space counts, "\w" is a letter,
// mark, decimal digit, connector or zero-width joiner, and "\b" is a change between "\w" and
// anything else. Receipts come from PDF text layers and text recognition, where such characters
// are common.
namespace ReceiptPatterns {

// Rewrites "\s", "\w" and "\b" of a pattern into those classes (inside brackets too) and compiles it
// with Unicode properties on; every other construct is passed through unchanged.
QRegularExpression compile(QStringView pattern);

// The rewritten source of a pattern, as compile uses it.
QString translated(QStringView pattern);

} // namespace ReceiptPatterns
