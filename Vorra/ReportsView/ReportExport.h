#pragma once

#include "AppModel/Screen.h"
#include "Export/CSV.h"
#include "Money/Day.h"
#include "Reports/IncomeBasis.h"
#include "Reports/Period.h"

struct Library;

// What "Export CSV…" saves for the tab in view: the table of the export service and the file name
// offered. Profit & loss and Spending save the year's profit-and-loss table on the chosen basis, Tax
// the tax summary of the tab's period, Owed to you the year's invoices and Billable the year's
// expenses.
struct ReportExport {
    CSV table;
    QString name;

    static ReportExport of(
        const Library& library, ReportTab tab, const FinancialYear& year, IncomeBasis basis, const Period& taxPeriod);
};
