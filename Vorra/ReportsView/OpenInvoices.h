#pragma once

#include "Books/DocumentFigures.h"
#include "Models/Enumerations.h"
#include "Money/Day.h"

#include "Presses/RowActions.h"
#include "Views/RowListModel.h"

#include <QStyledItemDelegate>
#include <QUuid>

struct Library;

// An issued invoice with money still due: its buyer, number, due date, status on the day and
// balance in its own currency.
struct OpenInvoiceRow {
    QUuid id;
    QString name; // the buyer frozen in the invoice; empty without one
    QString number;
    Day due;
    DocStatus status = DocStatus::sent;
    qint64 balance = 0;
    QString currency;

    bool operator==(const OpenInvoiceRow&) const = default;
};

// The issued invoices with money still due, earliest due date first (equal dates in the books'
// order).
class OpenInvoiceModel : public RowListModel<OpenInvoiceRow> {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, DetailRole, StatusRole, BalanceRole };
    using Row = OpenInvoiceRow;

    using RowListModel::RowListModel;

    static QList<Row> rowsOf(const Library& library, const Day& today, const DocumentFigures& known = {});
    void setRows(QList<Row> rows);
    const QList<Row>& rows() const { return m_rows; }

    QVariant data(const QModelIndex& index, int role) const override;
};

// Draws an open invoice as a row on a panel: buyer and "number · due date" at the left, then the
// status chip, the balance and a "Remind…" button, which it reports when clicked.
class OpenInvoiceDelegate : public QStyledItemDelegate, public RowActions {
    Q_OBJECT
public:
    static constexpr int gap = 14;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the row's button lies in a row drawn in `rect`.
    static QRectF buttonRect(const QRect& rect);

    QList<Button> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    void pressButton(const QModelIndex& index, int button) override;
    QRect focusRect(const QModelIndex& index, const QRect& rowRect) const override;

signals:
    void remindClicked(const QUuid& invoice);
};
