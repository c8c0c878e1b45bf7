#include "ExpenseSearch.h"

#include "Money/MoneyFormat.h"
#include "Support/TextTrim.h"

#include <QHash>

QString ExpenseSearch::key(const QString& text)
{
    return comparable(trimmedHorizontally(text).toString());
}

QString ExpenseSearch::comparable(const QString& text)
{
    // Lower-casing leaves a text without capitals shared, and composing returns early for text that
    // is already composed, so the common case allocates nothing.
    return text.toLower().normalized(QString::NormalizationForm_C);
}

bool ExpenseSearch::holds(const Entry& entry, const Expense& expense, const QString& categoryName) const
{
    return entry.id == expense.id && entry.amount == expense.amount && entry.categoryID == expense.categoryID
        && entry.vendor == expense.vendor && entry.notes == expense.notes && entry.currency == expense.currency
        && entry.categoryName == categoryName;
}

ExpenseSearch::Entry ExpenseSearch::entry(const Expense& expense, const QString& categoryName) const
{
    Entry made;
    made.id = expense.id;
    made.vendor = expense.vendor;
    made.notes = expense.notes;
    made.categoryID = expense.categoryID;
    made.amount = expense.amount;
    made.currency = expense.currency;
    made.categoryName = categoryName;
    made.vendorText = comparable(expense.vendor);
    made.notesText = comparable(expense.notes);
    made.categoryText = comparable(categoryName);
    made.amountText = MoneyFormat::plain(expense.amount, Currency::of(expense.currency));
    return made;
}

void ExpenseSearch::update(const Library& library)
{
    // The first category of each id, as Library::category finds it.
    QHash<QUuid, QString> categoryNames;
    for (const Category& category : library.categories) {
        if (!categoryNames.contains(category.id))
            categoryNames.insert(category.id, category.name);
    }

    // The old texts are matched to the expenses in order, so that an edit, an added expense and a
    // deleted one each keep every other expense's texts.
    std::vector<Entry> old = std::move(m_entries);
    std::vector<Entry> fresh;
    fresh.reserve(size_t(library.expenses.size()));
    size_t j = 0;
    for (const Expense& expense : library.expenses) {
        const QString categoryName
            = expense.categoryID ? categoryNames.value(*expense.categoryID, QString()) : QString();
        if (j < old.size() && old[j].id != expense.id && j + 1 < old.size() && old[j + 1].id == expense.id)
            ++j; // the expense before it was removed
        if (j < old.size() && old[j].id == expense.id) {
            fresh.push_back(holds(old[j], expense, categoryName) ? std::move(old[j]) : entry(expense, categoryName));
            ++j;
        } else {
            fresh.push_back(entry(expense, categoryName));
        }
    }
    m_entries = std::move(fresh);
}

bool ExpenseSearch::matches(qsizetype index, const QString& key) const
{
    const Entry& entry = m_entries[size_t(index)];
    return entry.vendorText.contains(key) || entry.notesText.contains(key) || entry.categoryText.contains(key)
        || entry.amountText.contains(key);
}
