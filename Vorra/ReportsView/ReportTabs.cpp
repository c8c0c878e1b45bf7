/*
 * Ties each report tab's id to its title and a function that creates its view.
 */
#include "ReportTabs.h"

#include "BillableTab.h"
#include "OwedTab.h"
#include "ProfitLossTab.h"
#include "SpendingTab.h"
#include "TaxTab.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Yields one plain function pointer per tab class; the new view has no parent, so the caller must
// place it.
template <typename Tab>
ReportTabView* make(AppModel& model)
{
    return new Tab(model);
}

} // namespace

const QList<ReportTabRow>& reportTabs()
{
    static const QList<ReportTabRow> rows {
        { ReportTab::profitAndLoss, u"Profit & loss"_s, make<ProfitLossTab> },
        { ReportTab::spending, u"Spending"_s, make<SpendingTab> },
        { ReportTab::tax, u"Tax"_s, make<TaxTab> },
        { ReportTab::owedToYou, u"Owed to you"_s, make<OwedTab> },
        { ReportTab::billable, u"Billable"_s, make<BillableTab> },
    };
    return rows;
}
