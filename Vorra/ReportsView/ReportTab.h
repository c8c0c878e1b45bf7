#pragma once

#include <QStringList>

// A tab of the reports screen by its id: 0 Profit & loss, 1 Spending, 2 Tax, 3 Owed to you,
// 4 Billable. Any other id shows the Billable tab.
struct ReportTab {
    enum Id { profitAndLoss = 0, spending = 1, tax = 2, owedToYou = 3, billable = 4 };

    int id = profitAndLoss;

    // The five titles, by id.
    static const QStringList& titles();
    // The tab an id shows: the id itself from 0 to 3, else the Billable tab.
    static Id shown(int id);

    bool operator==(const ReportTab&) const = default;
};
