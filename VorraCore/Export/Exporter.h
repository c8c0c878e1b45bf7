#pragma once

#include "CSV.h"
#include "Models/Library.h"
#include "Money/Day.h"
#include "Reports/IncomeBasis.h"
#include "Reports/Period.h"

#include <QHash>
#include <QStringList>
#include <QUuid>

// The tables an accountant asks for, built from one copy of the books. Each builder returns a CSV
// value with plain cells; escaping and the byte-order mark come when the table is written.
namespace Exporter {

// The file names receipts were copied under, by expense; an expense with an entry lists exactly
// these names in place of its attachments' original names.
using ReceiptNames = QHash<QUuid, QStringList>;

// Invoices and credit notes dated in the period, void ones included, drafts and estimates never;
// by issue date, then number text. Statuses are those of today.
CSV invoicesCSV(const Library& library, const Period& period);
// The lines of the issued invoices and credit notes dated in the period, in the books' order.
CSV linesCSV(const Library& library, const Period& period);
// Payments dated in the period on invoices in any state, by payment date.
CSV paymentsCSV(const Library& library, const Period& period);
// Expenses and trips dated in the period, by date.
CSV expensesCSV(const Library& library, const Period& period, const ReceiptNames& receiptNames = {});
// Every client, archived ones included, by name regardless of letter case.
CSV clientsCSV(const Library& library);

// The twelve months of the year with a total, then the year's spending by category.
CSV pnlCSV(const Library& library, const FinancialYear& year, IncomeBasis basis);
// The return-style GST rows and tables under the Indian regimes, else output, credit notes, input
// and the net figure.
CSV taxCSV(const Library& library, const Period& period);

} // namespace Exporter
