#pragma once

#include <QString>

#include <algorithm>

// Canonically equivalent spellings of a text (a precomposed letter, or the letter followed by its
// combining mark) brought to one form, the composed one (NFC), so they compare and hash alike.
namespace ComposedText {

// Text of Latin-1 letters only is always in its composed form.
inline bool isLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

inline QString of(const QString& text)
{
    return isLatin1(text) ? text : text.normalized(QString::NormalizationForm_C);
}

} // namespace ComposedText
