#pragma once

#include "Money/Day.h"

#include <QString>

#include <limits>
#include <string>

// Values many tests share: the day every test process takes for today (kPinnedToday), the
// extremes of a 64-bit amount, and a QString as GoogleTest prints it.
inline const Day kToday(2025, 6, 15);
inline constexpr qint64 kMax = std::numeric_limits<qint64>::max();
inline constexpr qint64 kMin = std::numeric_limits<qint64>::min();

inline std::string str(const QString& text)
{
    return text.toStdString();
}
