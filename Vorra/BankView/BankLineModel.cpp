#include "BankLineModel.h"

bool BankLineModel::shows(int tab, const BankTransaction& line)
{
    switch (tab) {
    case toMatch:
        return line.isOpen();
    case matched:
        return line.isMatched();
    default:
        return true;
    }
}

void BankLineModel::refresh(const Library& library, int tab)
{
    QList<Row> next;
    next.reserve(library.transactions.size());
    const RecordList<BankTransaction>& lines = library.transactions;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const BankTransaction& t = lines.at(i);
        if (shows(tab, t))
            next.append({ t.id, i, t.date, t.amount, t.text, t.expenseID, t.invoiceID, t.paymentID, t.ignored });
    }
    m_books = library;
    replaceRows(m_rows, next, [](const Row& row) { return row.id; });
}

int BankLineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BankLineModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.text;
    case Qt::UserRole:
        return row.id;
    default:
        return {};
    }
}
