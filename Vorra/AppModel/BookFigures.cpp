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

qint64 BookFigures::openBankLines(const RecordList<BankTransaction>& lines)
{
    return std::count_if(lines.begin(), lines.end(), [](const BankTransaction& line) { return line.isOpen(); });
}

qint64 BookFigures::expensesWithoutAmount(const RecordList<Expense>& expenses)
{
    return std::count_if(expenses.begin(), expenses.end(), [](const Expense& expense) { return expense.amount == 0; });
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
    const RecordList<BankTransaction>& lines = OpenBooks::of(m_model).lib().transactions;
    if (!m_openBankLines.count || !lines.isSharedWith(m_openBankLines.counted))
        m_openBankLines = { lines, openBankLines(lines) };
    return *m_openBankLines.count;
}

qint64 BookFigures::expensesWithoutAmount()
{
    const RecordList<Expense>& expenses = OpenBooks::of(m_model).lib().expenses;
    if (!m_withoutAmount.count || !expenses.isSharedWith(m_withoutAmount.counted))
        m_withoutAmount = { expenses, expensesWithoutAmount(expenses) };
    return *m_withoutAmount.count;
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
