#pragma once

#include <QtGlobal>

#include <algorithm>

// The counts the measure of a PDF's drawings keeps (the times a drawing is drawn, the bytes its
// drawings give) come from what the file says, and a few small forms drawing one another multiply
// them past any integer: each stops growing at a ceiling past any that the bounds could allow.
namespace SaturatingCounts {

inline constexpr qint64 kCeiling = qint64(1) << 60;

inline qint64 product(qint64 a, qint64 b)
{
    if (a == 0 || b == 0)
        return 0;
    return a > kCeiling / b ? kCeiling : a * b;
}

inline qint64 sum(qint64 a, qint64 b)
{
    return std::min(kCeiling, a + b);
}

} // namespace SaturatingCounts
