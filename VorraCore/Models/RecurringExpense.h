#pragma once

#include "Expense.h"
#include "Money/Day.h"
#include "Support/EnumCases.h"

#include <QUuid>
#include <optional>

// How often a recurring expense repeats.
enum class Frequency { weekly, monthly, quarterly, yearly };

template <>
const QList<Frequency>& allCases<Frequency>();
QString rawValue(Frequency frequency);
QString title(Frequency frequency);
// The day of the next occurrence after `after`: seven days on for weekly; otherwise 1, 3 or 12 months
// on from its month, on the anchor day of the month or the month's last day when the month is
// shorter. The anchor is taken as at least 1.
Day next(Frequency frequency, const Day& after, qint64 anchorDay);

// An expense the books repeat at a fixed interval.
struct RecurringExpense {
    QUuid id = QUuid::createUuid();
    Expense template_; // "template": the expense every copy repeats, held without attachments
    Frequency frequency = Frequency::monthly;
    qint64 anchorDay = 1; // the day of the month the copies fall on
    Day nextDate; // the next copy not made yet
    std::optional<Day> endDate; // no copy after it
    bool paused = false;

    RecurringExpense() = default;
    // A schedule whose first copy falls on `start`, anchored on its day of the month.
    RecurringExpense(Expense expense, Frequency every, const Day& start)
        : template_(std::move(expense))
        , frequency(every)
        , anchorDay(start.d)
        , nextDate(start)
    {
    }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const RecurringExpense&) const;
};

size_t qHash(const RecurringExpense& recurring, size_t seed = 0) noexcept;
