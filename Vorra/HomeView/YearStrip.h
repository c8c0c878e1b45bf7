#pragma once

#include "Money/Day.h"
#include "Pieces/Card.h"
#include "Reports/MonthRow.h"

class ThemedLabel;

// The financial year around the month shown: for each month a pair of bars (billed in tin, spent
// in coin) scaled to the year's largest figure, the month's short name (the shown month in full
// ink), a legend and the year's profit. A click on a month that has begun shows that month.
class YearStrip : public Card {
    Q_OBJECT
public:
    static constexpr qreal barArea = 96;

    explicit YearStrip(QWidget* parent = nullptr);

    // The twelve rows of the year on the accrual basis; amounts in the currency with that code.
    void setYear(const FinancialYear& year, const QList<MonthRow>& rows, const Day& shownMonth, const Day& today,
        const QString& currency);

    // The largest income or spending of the rows, never below 1.
    static qint64 scaleOf(const QList<MonthRow>& rows);
    // A bar's height in the 96-high area: at least 2, the scale's value standing full height.
    static qreal barHeight(qint64 value, qint64 scale);

    QString title() const;
    QString profitText() const;
    // The month columns, in order.

signals:
    // A month that has begun was clicked (its first day).
    void monthChosen(const Day& month);

private:
    class Column;

    ThemedLabel* m_title;
    ThemedLabel* m_profit;
    QList<QWidget*> m_columns;
};
