#include "BookFigures.h"

#include "AppModel.h"
#include "BankSuggestions.h"
#include "OpenBooks.h"

#include "Books/DocumentFigures.h"
#include "Reports/Reports.h"

#include <algorithm>

BookFigures::BookFigures(const AppModel& model)
    : m_model(model)
    , m_documents(std::make_unique<DocumentFigures>())
    , m_clients(&model)
{
}

BookFigures::~BookFigures() = default;

namespace {
bool isOpen(const BankTransaction& line)
{
    return line.isOpen();
}

bool hasNoAmount(const Expense& expense)
{
    return expense.amount == 0;
}

// The records of `count` from `from` of the list that pass.
template <typename Record, typename Rule>
qint64 countIn(const RecordList<Record>& list, qsizetype from, qsizetype count, Rule passes)
{
    const auto first = list.begin() + from;
    return std::count_if(first, first + count, passes);
}
} // namespace

// After an edit the list differs from the one counted in a stretch or two: the count is brought up
// to date from those alone, the records between them being the very ones counted. Counted afresh
// when there is no count yet or most of the list changed.
template <typename Record>
template <typename Rule>
qint64 BookFigures::Count<Record>::of(const RecordList<Record>& list, Rule passes)
{
    std::optional<qint64> kept;
    if (count) {
        const auto differences = list.differencesFrom(counted);
        qsizetype read = 0;
        for (const auto& stretch : differences)
            read += stretch.oldCount + stretch.newCount;
        if (read < list.size()) {
            kept = *count;
            for (const auto& stretch : differences) {
                *kept += countIn(list, stretch.newFrom, stretch.newCount, passes)
                    - countIn(counted, stretch.oldFrom, stretch.oldCount, passes);
            }
        }
    }
    count = kept ? *kept : countIn(list, 0, list.size(), passes);
    counted = list;
    return *count;
}

qint64 BookFigures::openBankLines(const RecordList<BankTransaction>& lines)
{
    return countIn(lines, 0, lines.size(), isOpen);
}

qint64 BookFigures::expensesWithoutAmount(const RecordList<Expense>& expenses)
{
    return countIn(expenses, 0, expenses.size(), hasNoAmount);
}

qint64 BookFigures::overdueInvoices(const DocumentFigures& figures, const Day& today)
{
    qint64 count = 0;
    for (qsizetype i = 0; i < figures.size(); ++i)
        count += figures.status(i, today) == DocStatus::overdue;
    return count;
}

const DocumentFigures& BookFigures::documentFigures()
{
    const Library& library = OpenBooks::of(m_model).lib();
    if (!m_documents->answersFor(library))
        *m_documents = m_documents->updatedTo(library);
    return *m_documents;
}

qint64 BookFigures::openBankLines()
{
    return m_openBankLines.of(OpenBooks::of(m_model).lib().transactions, isOpen);
}

qint64 BookFigures::expensesWithoutAmount()
{
    return m_withoutAmount.of(OpenBooks::of(m_model).lib().expenses, hasNoAmount);
}

qint64 BookFigures::overdueInvoices(const Day& today)
{
    // Credits and payments live on the documents, so any change of a document counts them again.
    const RecordList<Document>& documents = OpenBooks::of(m_model).lib().documents;
    if (!m_overdue.count || m_overdueDay != today || !documents.isSharedWith(m_overdue.counted)) {
        m_overdue = { documents, overdueInvoices(documentFigures(), today) };
        m_overdueDay = today;
    }
    return *m_overdue.count;
}

MonthFigures BookFigures::month(const Day& month, const Day& today)
{
    const MonthKey key { OpenBooks::of(m_model).revision(), today };
    if (m_monthsKey != key) {
        m_months.clear();
        m_monthsKey = key;
    }
    const Day first = month.firstOfMonth();
    const auto found = m_months.constFind(first);
    if (found != m_months.cend())
        return *found;
    const MonthFigures figures
        = MonthFigures::of(Reports(OpenBooks::of(m_model).lib(), today, documentFigures()), first);
    m_months.insert(first, figures);
    return figures;
}

BankSuggestions& BookFigures::bankSuggestions()
{
    if (!m_bank) {
        m_bank = std::make_unique<BankSuggestions>(&m_model);
    } else if (m_bankLoad != OpenBooks::of(m_model).loadCount()) {
        // The index of other books answers nothing for these: it is begun again rather than brought
        // up to date record by record.
        m_bank->forget();
    }
    m_bankLoad = OpenBooks::of(m_model).loadCount();
    return *m_bank;
}
