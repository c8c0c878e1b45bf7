#pragma once

#include "Books/DocumentFigures.h"
#include "Models/Library.h"

#include <QHash>
#include <QSet>
#include <QUuid>

class AppModel;

// What a client was invoiced and still owes, in the home currency, each document converted at the
// rate stored on it: Billed adds the taxable value of the client's issued invoices, Owed now their
// balances (total less issued credit notes less payments with TDS), Invoices counts them.
struct ClientFigures {
    qint64 billed = 0;
    qint64 owed = 0;
    qint64 invoices = 0;

    bool operator==(const ClientFigures&) const = default;
};

// The figures of every client named on a document, in one pass over the documents; the figures
// of the books' documents, when given, spare working out each document's money.
QHash<QUuid, ClientFigures> clientFigures(const Library& library, const DocumentFigures& known = {});

// What the Clients screen shows of the long lists of the books, kept by the model until those lists
// (or the home currency) change: typing in a client's fields rewrites the clients, never the
// documents or the expenses, so the figures are not worked out again for every keystroke, nor for a
// screen made anew.
class ClientFiguresCache {
public:
    // Reads the documents' money from the model's figures, when there is a model.
    explicit ClientFiguresCache(const AppModel* model = nullptr)
        : m_model(model)
    {
    }

    // The figures of one client; zeros for a client no document names.
    ClientFigures figures(const Library& library, const QUuid& client);
    // What a project's expenses cost, in the home currency (their cost less claimed tax).
    qint64 spent(const Library& library, const QUuid& project);
    // Whether the client has billable expenses not yet billed.
    bool hasUnbilled(const Library& library, const QUuid& client);

private:
    void refreshDocuments(const Library& library);
    void refreshExpenses(const Library& library);

    const AppModel* m_model;

    RecordList<Document> m_documents;
    QString m_documentsHome;
    bool m_documentsKnown = false;
    QHash<QUuid, ClientFigures> m_figures;

    RecordList<Expense> m_expenses;
    QString m_expensesHome;
    bool m_expensesKnown = false;
    QHash<QUuid, qint64> m_spent;
    QSet<QUuid> m_unbilled;
};
