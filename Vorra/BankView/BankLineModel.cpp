#include "BankLineModel.h"

bool BankLineModel::shows(BankFilter tab, const BankTransaction& line)
{
    switch (tab) {
    case BankFilter::toMatch:
        return line.isOpen();
    case BankFilter::matched:
        return line.isMatched();
    case BankFilter::all:
        return true;
    }
    return true;
}

bool BankLineRow::operator==(const BankLineRow& other) const
{
    if (line == other.line) // the same record of books that share it
        return id == other.id;
    const BankTransaction& a = *line;
    const BankTransaction& b = *other.line;
    return id == other.id && a.date == b.date && a.amount == b.amount && a.text == b.text && a.expenseID == b.expenseID
        && a.invoiceID == b.invoiceID && a.paymentID == b.paymentID && a.ignored == b.ignored;
}

void BankLineModel::refresh(const Library& library, BankFilter tab)
{
    // The rows shown so far point into the books held until now: keep those while comparing.
    const Library previous = m_books;
    m_books = library;
    const RecordList<BankTransaction>& lines = m_books.transactions;
    QList<Row> next;
    next.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const BankTransaction& t = lines.at(i);
        if (shows(tab, t))
            next.append({ t.id, &t });
    }
    replaceRows(m_rows, next, [](const Row& row) { return row.id; });
    // The rows are now the new ones in all but where they point: point them at the new books.
    m_rows = std::move(next);
}

QVariant BankLineModel::data(const QModelIndex& index, int role) const
{
    const Row* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row->line->text;
    case Qt::UserRole:
        return row->id;
    default:
        return {};
    }
}
