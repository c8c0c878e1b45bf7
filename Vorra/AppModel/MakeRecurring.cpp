#include "ExpenseActions.h"
#include "OpenBooks.h"
#include "Toast.h"

#include "Books/Expenses.h"

using namespace Qt::Literals::StringLiterals;

namespace ExpenseActions {

void makeRecurring(AppModel& model, const QUuid& id, Frequency frequency)
{
    const std::optional<Expense> expense = OpenBooks::of(model).lib().expense(id);
    if (!expense)
        return;
    const Day start = next(frequency, expense->date, expense->date.d);
    RecurringExpense schedule(*expense, frequency, start);
    // The copies are expenses of their own: no receipt files, and neither the bank line nor the
    // invoice of the expense they repeat.
    schedule.template_.attachments.clear();
    schedule.template_.bankTxnID.reset();
    schedule.template_.rebilledInvoiceID.reset();

    Expense linked = *expense;
    linked.recurringID = schedule.id;
    OpenBooks::of(model).changeLib([&](Library& lib) {
        lib.recurring.append(schedule);
        upsert(lib, linked);
    });
    Toast::of(model).show(
        u"Repeats "_s + title(frequency).toLower() + u" \u00B7 next on "_s + schedule.nextDate.formatted(u"d MMM"),
        u"repeat"_s);
}

} // namespace ExpenseActions
