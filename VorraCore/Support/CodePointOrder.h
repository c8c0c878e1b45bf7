#pragma once

#include <QString>

#include <algorithm>

// Code-point order of two UTF-16 texts, as a sort by Unicode scalars gives it: a character beyond
// U+FFFF (a surrogate pair) sorts after U+E000–U+FFFF, as its code point does, where plain UTF-16
// order puts it before.
inline bool codePointLess(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y;
    }
    return a.size() < b.size();
}
