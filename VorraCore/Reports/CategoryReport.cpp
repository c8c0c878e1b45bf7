// Spending by category.
#include "Reports.h"

#include "HomeMoney.h"

#include <QHash>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

CategoryRow startRow(const Library& library, const std::optional<QUuid>& categoryID)
{
    CategoryRow row;
    row.categoryID = categoryID;
    // An expense can keep the id of a category deleted since; it gets a row of its own, shown as
    // uncategorised.
    if (const std::optional<Category> category = library.category(categoryID)) {
        row.name = category->name;
        row.symbol = category->symbol;
        row.colorHex = category->colorHex;
    } else {
        row.name = u"Uncategorised"_s;
        row.symbol = u"questionmark"_s;
        row.colorHex = u"8A8174"_s;
    }
    return row;
}

} // namespace

QList<CategoryRow> Reports::byCategory(const Period& period) const
{
    const HomeMoney home(lib);
    QList<CategoryRow> rows;
    QList<WideSum> amounts;
    qsizetype uncategorised = -1;
    QHash<QUuid, qsizetype> rowOf;
    for (const Expense& expense : lib.expenses) {
        if (!period.contains(expense.date))
            continue;
        qsizetype* found = &uncategorised;
        if (expense.categoryID) {
            auto it = rowOf.find(*expense.categoryID);
            if (it == rowOf.end())
                it = rowOf.insert(*expense.categoryID, -1);
            found = &it.value();
        }
        qsizetype& slot = *found;
        if (slot < 0) {
            slot = rows.size();
            rows.append(startRow(lib, expense.categoryID));
            amounts.append(WideSum {});
        }
        amounts[slot].add(home.of(expense, expense.cost()));
        rows[slot].count += 1;
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].amount = amounts.at(i).result();
    // Rows with equal amounts keep the order in which their first expense came.
    std::stable_sort(
        rows.begin(), rows.end(), [](const CategoryRow& a, const CategoryRow& b) { return a.amount > b.amount; });
    return rows;
}
