#pragma once

#include "ReportContext.h"

#include "Reports/CategoryRow.h"

#include <optional>

class QVBoxLayout;

// "Spending": the chosen year's spending by category, largest first, each row with the category's
// mark, its number of slips, its amount, its share of the year in percent and a bar of that share.
// A click on a row opens the expenses screen searching for the category's name.
class SpendingTab : public ReportTabView {
    Q_OBJECT
public:
    explicit SpendingTab(AppModel& model, QWidget* parent = nullptr);

    void refresh(const ReportContext& context) override;
    const QList<CategoryRow>& rows() const { return m_rows; }

    // The sum of the rows' amounts, never below 1: what every share is a part of.
    static qint64 totalOf(const QList<CategoryRow>& rows);
    // A share in whole percent, halves away from zero.
    static qint64 percentOf(qint64 amount, qint64 total);
    // The share as the row prints it: "12%", and "<1%" for money too little to reach one percent,
    // so a category that holds money never reads as nothing.
    static QString shareText(qint64 amount, qint64 total);

private:
    struct Key {
        quint64 revision;
        FinancialYear year;
        QString currency;
        bool operator==(const Key&) const = default;
    };

    void rebuild(const QString& currency);

    QVBoxLayout* m_list;
    std::optional<Key> m_key;
    QList<CategoryRow> m_rows;
};
