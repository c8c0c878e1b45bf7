/*
 * Takes one month's figures from the reports calculator and the expense list, reading income
 * twice, once as cash and once as accrual.
 */
#include "MonthFigures.h"

#include "Money/MoneyMath.h"
#include "Reports/Reports.h"
#include "Tax/TaxRegime.h"

#include <algorithm>

qint64 MonthFigures::kept() const
{
    // Widened before subtracting, so the difference cannot overflow qint64 before it is saturated.
    return MoneyMath::saturate(__int128(cameIn) - wentOut);
}

MonthFigures MonthFigures::of(const Reports& reports, const Day& month)
{
    const Period period = Period::month(month);
    MonthFigures figures;
    figures.cameIn = reports.income(period, IncomeBasis::cash);
    figures.billed = reports.income(period, IncomeBasis::accrual);
    figures.wentOut = reports.spending(period);
    // A negative payable, say -500, counts as 0.
    if (chargesTax(reports.lib.business.regime))
        figures.tax = std::max<qint64>(reports.taxSummary(period).payable(), 0);
    figures.expenseCount = std::count_if(reports.lib.expenses.cbegin(), reports.lib.expenses.cend(),
        [&](const Expense& expense) { return period.contains(expense.date); });
    return figures;
}
