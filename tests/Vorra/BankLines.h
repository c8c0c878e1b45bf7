#pragma once

#include "AppModel/AppModel.h"
#include "Models/BankTransaction.h"

// Bank lines added to loaded books one at a time, and read back, for the bank tests of the model
// and of the screen.
inline QUuid addBankLine(AppModel& model, const QString& text, qint64 amount, Day date = Day(2025, 6, 10))
{
    BankTransaction line(date, text, amount);
    model.books().changeLib([&](Library& library) { library.transactions.append(line); });
    return line.id;
}

// The line with the id as the books hold it now; an empty line when there is none.
inline BankTransaction bankLine(const AppModel& model, const QUuid& id)
{
    for (const BankTransaction& t : model.books().lib().transactions) {
        if (t.id == id)
            return t;
    }
    return {};
}
