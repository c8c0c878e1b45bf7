/*
 * Serves the tab titles from one shared list and turns an arbitrary int into a tab id.
 */
#include "ReportTab.h"

using namespace Qt::Literals::StringLiterals;

const QStringList& ReportTab::titles()
{
    static const QStringList list { u"Profit & loss"_s, u"Spending"_s, u"Tax"_s, u"Owed to you"_s, u"Billable"_s };
    return list;
}

ReportTab::Id ReportTab::shown(int id)
{
    return id >= profitAndLoss && id <= owedToYou ? Id(id) : billable;
}
