// What clients still owe, how late it is, income by client, and billable expenses not yet passed on.
#include "Reports.h"

#include "HomeMoney.h"

#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Books/Expenses.h"

#include <QHash>
#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Bucket {
    QString label;
    qint64 upTo; // days past due, inclusive
};

// By days past the due date; a negative count is a due date still to come.
const QList<Bucket>& buckets()
{
    static const QList<Bucket> table = {
        { u"Not yet due"_s, 0 },
        { u"1\u201330 days"_s, 30 },
        { u"31\u201360 days"_s, 60 },
        { u"61\u201390 days"_s, 90 },
        { u"Over 90 days"_s, std::numeric_limits<qint64>::max() },
    };
    return table;
}

} // namespace

qint64 Reports::outstanding() const
{
    const HomeMoney home(lib);
    const DocumentFigures* known = knownFigures();
    const std::optional<StatusIndex> index = known ? std::nullopt : std::optional<StatusIndex>(lib);
    WideSum sum;
    qsizetype position = -1;
    for (const Document& document : lib.documents) {
        ++position;
        if (isIssuedOf(document, DocKind::invoice))
            sum.add(home.of(document, known ? known->at(position).balance : index->balance(document)));
    }
    return sum.result();
}

QList<Document> Reports::overdue() const
{
    const DocumentFigures* known = knownFigures();
    const std::optional<StatusIndex> index = known ? std::nullopt : std::optional<StatusIndex>(lib);
    // Sorted as pointers, then copied once into a list of the right size.
    QList<const Document*> found;
    qsizetype position = -1;
    for (const Document& document : lib.documents) {
        ++position;
        if (isIssuedOf(document, DocKind::invoice)
            && (known ? known->status(position, today) : index->status(document, today)) == DocStatus::overdue)
            found.append(&document);
    }
    std::stable_sort(
        found.begin(), found.end(), [](const Document* a, const Document* b) { return a->dueDate < b->dueDate; });
    QList<Document> result;
    result.reserve(found.size());
    for (const Document* document : std::as_const(found))
        result.append(*document);
    return result;
}

QList<AgingRow> Reports::aging() const
{
    const HomeMoney home(lib);
    const StatusIndex index(lib);
    QList<WideSum> amounts(buckets().size());
    QList<qint64> counts(buckets().size(), 0);
    for (const Document& document : lib.documents) {
        if (!isIssuedOf(document, DocKind::invoice))
            continue;
        const qint64 balance = index.balance(document);
        if (balance <= 0)
            continue;
        // Whole calendar days, so a change of clock never shifts the count.
        const qint64 late = document.dueDate.daysUntil(today);
        const auto bucket = std::find_if(
            buckets().cbegin(), buckets().cend(), [late](const Bucket& entry) { return late <= entry.upTo; });
        const qsizetype i = bucket - buckets().cbegin();
        amounts[i].add(home.of(document, balance));
        counts[i] += 1;
    }
    QList<AgingRow> rows;
    for (qsizetype i = 0; i < buckets().size(); ++i)
        rows.append(AgingRow { buckets().at(i).label, amounts.at(i).result(), counts.at(i) });
    return rows;
}

QList<ClientIncome> Reports::byClient(const Period& period) const
{
    const HomeMoney home(lib);
    QList<ClientIncome> rows;
    QList<WideSum> amounts;
    QHash<QString, qsizetype> rowOf;
    for (const Document& document : lib.documents) {
        if (!isIssuedOf(document, DocKind::invoice) || !period.contains(document.issueDate))
            continue;
        // The name the invoice was issued to; a client renamed since is listed under each name.
        QString name;
        if (document.billTo)
            name = document.billTo->name;
        else if (const std::optional<Client> client = lib.client(document.clientID))
            name = client->name;
        else
            name = u"\u2014"_s;
        auto it = rowOf.constFind(name);
        if (it == rowOf.cend()) {
            it = rowOf.insert(name, rows.size());
            rows.append(ClientIncome { name, 0 });
            amounts.append(WideSum {});
        }
        amounts[*it].add(home.of(document, DocMath::totals(document).taxable));
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].amount = amounts.at(i).result();
    // Equal amounts keep the order in which their names first came.
    std::stable_sort(
        rows.begin(), rows.end(), [](const ClientIncome& a, const ClientIncome& b) { return a.amount > b.amount; });
    return rows;
}

QList<Expense> Reports::unbilled() const
{
    return unbilledExpenses(lib, std::nullopt);
}

qint64 Reports::unbilledTotal() const
{
    const HomeMoney home(lib);
    WideSum sum;
    for (const Expense& expense : lib.expenses) {
        if (expense.billable && !expense.rebilledInvoiceID)
            sum.add(home.of(expense, expense.cost()));
    }
    return sum.result();
}
