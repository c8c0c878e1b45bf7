/*
 * Turns days and amounts into standard library values that GoogleTest can compare and print
 * readably. A missing day becomes "none", so two missing days compare equal and a failure shows
 * which side had none.
 */
#pragma once

#include "Money/Day.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// Readable forms of receipt results for test expectations and failure messages.
inline std::vector<std::string> isoDays(const QList<Day>& days)
{
    std::vector<std::string> result;
    for (const Day& day : days)
        result.push_back(day.iso().toStdString());
    return result;
}

inline std::string isoDay(const std::optional<Day>& day)
{
    return day ? day->iso().toStdString() : std::string("none");
}

inline std::vector<qint64> values(const QList<qint64>& list)
{
    return std::vector<qint64>(list.begin(), list.end());
}
