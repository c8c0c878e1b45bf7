#pragma once

#include "Money/Day.h"
#include "Pieces/Card.h"
#include "Reports/GSTR1.h"

#include <functional>

class AppModel;
class QVBoxLayout;
struct Library;
struct Reports;

// The home screen's to-do list: how many records of seven kinds need attention (billable expenses
// to re-bill, bank lines to match, slips without an amount, expenses without a receipt, draft
// invoices, recurring expenses due within a week, and under regular GST the year's invoices and
// credit notes whose buyer's GSTIN the return cannot take, by buyer), each row leading to where it
// is settled or named.
class LooseEnds : public Card {
    Q_OBJECT
public:
    struct Counts {
        qint64 unbilled = 0;
        qint64 unbilledTotal = 0; // home-currency minor units
        qint64 openBankLines = 0;
        qint64 withoutAmount = 0;
        qint64 withoutReceipt = 0;
        qint64 draftInvoices = 0;
        qint64 recurringDue = 0;
        // This financial year's issued documents to a buyer whose GSTIN is not valid, the first
        // such buyer and how many others there are.
        qint64 invalidGSTINs = 0;
        QString invalidGSTINBuyer;
        QString invalidGSTINNumber; // the document's, when there is one
        qint64 otherInvalidGSTINBuyers = 0;

        bool tidy() const;
        bool operator==(const Counts&) const = default;
    };

    LooseEnds(AppModel& model, QWidget* parent = nullptr);

    // The counts of the books the calculator holds; the open bank lines are the model's count.
    static Counts countsOf(const Reports& reports, qint64 openBankLines);
    void setCounts(const Counts& counts, const QString& homeCurrency);
    const Counts& counts() const { return m_counts; }

private:
    static void countInvalidGSTINs(Counts& c, const QList<GSTR1::InvalidGSTIN>& documents);
    void rebuild(const QString& homeCurrency);
    void addRow(const QString& objectName, const QString& symbol, const QString& text, const QString& detail,
        std::function<void()> action);

    AppModel& m_model;
    QVBoxLayout* m_list;
    Counts m_counts;
    QString m_currency;
    bool m_built = false;
};
