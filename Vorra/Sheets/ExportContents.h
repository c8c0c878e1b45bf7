#pragma once

#include "Models/Library.h"
#include "Money/Day.h"

#include <QList>

// What the year-end bundle of a financial year will hold, counted from the books as they are, and
// the years that can be exported.
namespace ExportContents {

struct Counts {
    qint64 documentPDFs = 0; // invoices and credit notes issued in the year, in any state but draft
    qint64 expenseRows = 0; // expenses dated in the year
    qint64 receiptFiles = 0; // the files attached to those expenses

    bool operator==(const Counts&) const = default;
};

Counts count(const Library& lib, const FinancialYear& year);

// The financial year of every document's issue day, every expense's day and today, by the books'
// start month, once each, newest first. Never empty: today's year is always there.
QList<FinancialYear> years(const Library& lib, const Day& today);

// The "Summaries" line: the GST returns under the Indian regimes, else the books' own tax name.
QString summaries(const Business& business);

} // namespace ExportContents
