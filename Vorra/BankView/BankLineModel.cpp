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
    for (const BankTransaction& line : library.transactions) {
        if (shows(tab, line))
            next.append({ line });
    }
    replaceRows(m_rows, next, [](const Row& row) { return row.line.id; });
}

int BankLineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BankLineModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BankTransaction& t = m_rows.at(index.row()).line;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return t.text;
    case Qt::UserRole:
        return t.id;
    default:
        return {};
    }
}
