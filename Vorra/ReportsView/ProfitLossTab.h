#pragma once

#include "ReportContext.h"

#include "Reports/MonthRow.h"

#include <optional>

class ProfitLossTable;
class SegmentPicker;
class ThemedLabel;

// "Profit & loss": income, spending and profit month by month for the chosen year, on the income
// basis chosen here (the model's, which its export uses too), with a bar behind each income and
// spending figure and the year's totals.
class ProfitLossTab : public ReportTabView {
    Q_OBJECT
public:
    explicit ProfitLossTab(AppModel& model, QWidget* parent = nullptr);

    void refresh(const ReportContext& context) override;

    QString note() const;

private:
    struct Key {
        quint64 revision;
        FinancialYear year;
        IncomeBasis basis;
        bool operator==(const Key&) const = default;
    };

    SegmentPicker* m_basis;
    ProfitLossTable* m_table;
    ThemedLabel* m_note;
    std::optional<Key> m_key;
    QList<MonthRow> m_rows;
};
