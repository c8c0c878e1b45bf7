/*
 * Pairs one table from Exporter with the file name to offer for it, chosen by the report tab;
 * nothing is saved here, as the caller passes both on.
 */
#include "ReportExport.h"

#include "Export/Exporter.h"
#include "Models/Library.h"

using namespace Qt::Literals::StringLiterals;

ReportExport ReportExport::of(
    const Library& library, ReportTab tab, const FinancialYear& year, IncomeBasis basis, const Period& taxPeriod)
{
    switch (tab) {
    case ReportTab::profitAndLoss:
    case ReportTab::spending:
        return { Exporter::pnlCSV(library, year, basis), u"Profit and loss "_s + year.label() + u".csv"_s };
    case ReportTab::tax:
        return { Exporter::taxCSV(library, taxPeriod),
            (library.business.isIndia() ? u"GST"_s : u"Tax"_s) + u" summary "_s + taxPeriod.label() + u".csv"_s };
    case ReportTab::owedToYou:
        return { Exporter::invoicesCSV(library, Period::fy(year)), u"Invoices "_s + year.label() + u".csv"_s };
    case ReportTab::billable:
        return { Exporter::expensesCSV(library, Period::fy(year), {}), u"Expenses "_s + year.label() + u".csv"_s };
    }
    // Each case above returns, so this empty result is left for a value outside the listed tabs.
    return {};
}
