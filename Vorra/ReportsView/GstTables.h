#pragma once

#include "Reports/GSTR1.h"
#include "Reports/Period.h"
#include "Reports/TaxSummary.h"

#include <QWidget>

#include <optional>

// The GST part of the tax tab under regular Indian GST, for the tab's period: the tax to set aside,
// a table in the shape of the GSTR-3B return and one in the shape of GSTR-1 with the documents
// issued and the HSN / SAC summary. Every figure is the calculator's; this only adds up the
// sections, negates the credit notes and lays the tables out.
class GstTables : public QWidget {
    Q_OBJECT
public:
    explicit GstTables(QWidget* parent = nullptr);

    void setContent(const Period& period, const TaxSummary& summary, const GSTR3B& gstr3b, const GSTR1& gstr1,
        const QString& currency);

    // A row of the GSTR-3B style table: its label, its taxable value (none for the credit and the
    // net rows) and its tax by component.
    struct Row3B {
        QString label;
        std::optional<qint64> taxable;
        TaxSplit tax;
        bool strong = false;

        bool operator==(const Row3B&) const = default;
    };
    static QList<Row3B> rowsOf(const GSTR3B& table);

    // A GSTR-1 section as shown: its number of entries, its taxable value and its tax.
    struct Section {
        QString label;
        qint64 count = 0;
        qint64 taxable = 0;
        qint64 tax = 0;

        bool operator==(const Section&) const = default;
    };
    static QList<Section> sectionsOf(const GSTR1& gstr1);
    // The set-aside card's amount (never below zero) and caption.
    static QString setAsideCaption(qint64 payable, const Period& period, const QString& currency);

private:
    QWidget* m_setAside;
    QWidget* m_gstr3b;
    QWidget* m_gstr1;
};
