#pragma once

#include "Reports/AgingRow.h"

#include <QWidget>

// What clients owe in five columns by days past due, each with its amount, a bar in proportion to
// the largest column (at least a sliver; none for a column without invoices) and its number of
// invoices; "Not yet due" in tin, the late columns in brick. Painted in one piece.
class AgingStrip : public QWidget {
    Q_OBJECT
public:
    explicit AgingStrip(QWidget* parent = nullptr);

    void setRows(const QList<AgingRow>& rows, const QString& currency);
    const QList<AgingRow>& rows() const { return m_rows; }

    // A column's bar as a fraction of its width: its amount over the largest (never below 1), and
    // at least 0.02.
    static double fraction(qint64 amount, qint64 scale);
    static qint64 scaleOf(const QList<AgingRow>& rows);
    // Where a column's bar lies, for tests; empty for a column without invoices, which has none.
    QRectF barRect(int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF columnRect(int column) const;

    QList<AgingRow> m_rows;
    QString m_currency;
    qint64 m_scale = 1;
};
