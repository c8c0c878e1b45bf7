#include "Recurring.h"

#include <QDateTime>

namespace {

// One occurrence of a schedule: the template on the day, as a new expense of its own. The links
// that belong to one expense only (the invoice that billed it, the bank line paired with it) are
// not repeated.
Expense occurrence(const RecurringExpense& schedule, const Day& day)
{
    Expense copy = schedule.template_;
    copy.id = QUuid::createUuid();
    copy.date = day;
    copy.recurringID = schedule.id;
    copy.attachments.clear();
    copy.rebilledInvoiceID.reset();
    copy.bankTxnID.reset();
    copy.createdAt = QDateTime::currentDateTimeUtc();
    return copy;
}

} // namespace

qint64 runRecurring(Library& library, const Day& today)
{
    qint64 total = 0;
    for (qsizetype i = 0; i < library.recurring.size(); ++i) {
        if (library.recurring.at(i).paused)
            continue;
        RecurringExpense schedule = library.recurring.at(i);
        qint64 made = 0;
        while (made < kRecurringRunLimit && schedule.nextDate <= today
            && !(schedule.endDate && *schedule.endDate < schedule.nextDate)) {
            library.expenses.append(occurrence(schedule, schedule.nextDate));
            schedule.nextDate = next(schedule.frequency, schedule.nextDate, schedule.anchorDay);
            ++made;
        }
        if (made > 0)
            library.recurring[i] = std::move(schedule);
        total += made;
    }
    return total;
}
