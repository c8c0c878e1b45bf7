#pragma once

#include "Money/Day.h"
#include "Reports/IncomeBasis.h"
#include "Reports/MonthRow.h"

#include "Accessibility/PaintedTables.h"

#include <QWidget>

// The month-by-month table of the profit-and-loss tab on a card: a header, twelve month rows with a
// bar behind each income and spending figure (months after today faded), and the year's totals.
// Painted in one piece; the column layout is worked out again only when the width changes.
// Assistive technology reads it as a table of the same texts.
class ProfitLossTable : public QWidget, public PaintedTables {
    Q_OBJECT
public:
    explicit ProfitLossTable(QWidget* parent = nullptr);

    void setRows(const QList<MonthRow>& rows, IncomeBasis basis, const QString& currency, const Day& today);
    const QList<MonthRow>& rows() const { return m_rows; }

    // The width of a bar in a track: in proportion to the scale, and at least 3 for any amount
    // above zero; nothing for zero or less.
    static qreal barWidth(qint64 value, qint64 scale, qreal track);
    // Where the bar of a month's income (column 1) or spending (column 2) lies, for tests.
    QRectF barRect(int row, int column) const;

    QList<Table> accessibleTables() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Columns {
        qreal x[4];
        qreal width[4];
    };
    struct Row {
        qreal top;
        qreal height;
    };

    QStringList columnTitles() const;
    void layoutRows();
    Columns columns() const;
    QRectF track(int row, int column) const;
    qint64 scale() const;

    QList<MonthRow> m_rows;
    IncomeBasis m_basis = IncomeBasis::accrual;
    QString m_currency;
    Day m_today;
    qint64 m_scale = 1;
    Columns m_columns {};
    QList<Row> m_layout; // header, twelve months, year
};
