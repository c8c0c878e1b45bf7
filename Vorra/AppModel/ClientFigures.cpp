/*
 * Adds up per-client and per-project money in the home currency and keeps the sums between calls.
 * Each public method of the cache first refreshes the half it reads, documents or expenses, so a
 * change in one list doesn't cost a pass over the other. The cache holds its own copy of each list
 * to tell whether the books' list has changed since.
 */
#include "ClientFigures.h"

#include "AppModel.h"
#include "Books/DocumentStatus.h"
#include "Books/Expenses.h"
#include "Money/MoneyMath.h"

QHash<QUuid, ClientFigures> clientFigures(const Library& library, const DocumentFigures& known)
{
    QHash<QUuid, ClientFigures> figures;
    // Brought up to date with this same library, because the loop pairs figures and documents by
    // position.
    const DocumentFigures money = known.updatedTo(library);
    for (qsizetype i = 0; i < library.documents.size(); ++i) {
        const Document& document = library.documents.at(i);
        // Drafts and credit notes add no row of their own; issued credit notes only lower the
        // balance of an invoice.
        if (!document.clientID || document.kind != DocKind::invoice || document.state != DocState::issued)
            continue;
        ClientFigures& client = figures[*document.clientID];
        client.billed += toHome(library, money.at(i).taxable, document.currency, document.rateMicros);
        client.owed += toHome(library, money.at(i).balance, document.currency, document.rateMicros);
        ++client.invoices;
    }
    return figures;
}

ClientFigures ClientFiguresCache::figures(const Library& library, const QUuid& client)
{
    refreshDocuments(library);
    return m_figures.value(client);
}

qint64 ClientFiguresCache::spent(const Library& library, const QUuid& project)
{
    refreshExpenses(library);
    return m_spent.value(project, 0);
}

bool ClientFiguresCache::hasUnbilled(const Library& library, const QUuid& client)
{
    refreshExpenses(library);
    return m_unbilled.contains(client);
}

void ClientFiguresCache::refreshDocuments(const Library& library)
{
    // The home currency is compared as well: changing it alters each converted sum while the
    // document list stays shared.
    if (m_documentsKnown && m_documents.isSharedWith(library.documents)
        && m_documentsHome == library.business.homeCurrency)
        return;
    m_documents = library.documents;
    m_documentsHome = library.business.homeCurrency;
    m_documentsKnown = true;
    m_figures = clientFigures(library, m_model ? m_model->documentFigures() : DocumentFigures());
}

void ClientFiguresCache::refreshExpenses(const Library& library)
{
    if (m_expensesKnown && m_expenses.isSharedWith(library.expenses) && m_expensesHome == library.business.homeCurrency)
        return;
    m_expenses = library.expenses;
    m_expensesHome = library.business.homeCurrency;
    m_expensesKnown = true;
    // Both are emptied first, as the loop adds to what is there and a second pass would count each
    // cost twice.
    m_spent.clear();
    m_unbilled.clear();
    for (const Expense& expense : library.expenses) {
        if (expense.projectID)
            m_spent[*expense.projectID] += homeCost(library, expense);
        // What Library::unbilledExpenses gives for a client: billable, not yet on an invoice.
        if (expense.billable && !expense.rebilledInvoiceID && expense.clientID)
            m_unbilled.insert(*expense.clientID);
    }
}
