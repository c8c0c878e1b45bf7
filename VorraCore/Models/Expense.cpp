/*
 * Tells a PDF by its path's ending, and derives an expense's net amount and cost.
 */
#include "Expense.h"

#include "Money/MoneyMath.h"

using namespace Qt::Literals::StringLiterals;

bool Attachment::isPDF() const
{
    return path.endsWith(u".pdf"_s, Qt::CaseInsensitive);
}

qint64 Expense::cost() const
{
    // With amount 11800 and tax 1800: 10000 when claimed, otherwise 11800.
    return claimTax ? net() : amount;
}

qint64 Expense::net() const
{
    return MoneyMath::saturatingSub(amount, tax);
}
