#pragma once

#include "Pieces/Card.h"
#include "Reports/GSTR1.h"

#include <QList>

class QVBoxLayout;

// Under the GST tables: the year's issued invoices and credit notes whose buyer's tax ID is no
// valid GSTIN, which the return takes as sales to buyers without one, each with the tax ID and what
// is wrong with it. Its screen shows it while it has any, under regular GST.
class InvalidGSTINsCard : public Card {
    Q_OBJECT
public:
    explicit InvalidGSTINsCard(QWidget* parent = nullptr);

    void setDocuments(const QList<GSTR1::InvalidGSTIN>& documents);
    bool hasDocuments() const { return !m_documents.isEmpty(); }
    // One line for each document: "INV/26-27/004 · 4 May 2026 · Meera Textiles · 27AAPFU0939F1ZX".
    static QStringList linesOf(const QList<GSTR1::InvalidGSTIN>& documents);

private:
    QVBoxLayout* m_rows;
    QList<GSTR1::InvalidGSTIN> m_documents;
};
