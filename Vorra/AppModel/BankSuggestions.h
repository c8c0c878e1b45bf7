#pragma once

#include "BankImport/Matcher.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <memory>

class AppModel;

// The match suggestions the bank screen shows under its open lines: the two best of the matcher
// (expenses within a week for money out, open invoices for money in), none for a line that is not
// open. Asked of an index of the books, brought up to date with each change of the books, and
// remembered per line until the next change, so scrolling and redrawing never search the books
// again. The expenses and documents the cards name are found through a table by id kept the same
// way.
class BankSuggestions : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kDayWindow = 7;
    static constexpr int kShown = 2;

    // Reads the invoices' money from the model's document figures, when there is a model.
    explicit BankSuggestions(const AppModel* model = nullptr);
    ~BankSuggestions() override;

    // Starts making the index of these books on a worker at a low priority, and the tables by id on
    // another, so that the cards drawn meanwhile find the tables made, and their suggestions come
    // once the index is made (suggestionsReady).
    void prepareInBackground(const Library& library);
    // Whether the index being made in the background is not made yet: the suggestions are not known.
    bool waiting() const;
    QList<MatchSuggestion> forLine(const Library& library, const BankTransaction& line);
    // How many lines' suggestions are remembered: those asked for since the books last changed.
    qsizetype linesWorkedOut() const { return m_known.size(); }
    // The first expense or document of the books with the id, or null.
    const Expense* expense(const Library& library, const std::optional<QUuid>& id);
    const Document* document(const Library& library, const std::optional<QUuid>& id);
    // Lets go of the index, the tables and the suggestions of the books asked about so far.
    void forget();

    // An index of books and their tables by id, made on a worker for books the window takes later
    // (those the automatic matching leaves): taken in with adopt once they are the books, so the
    // cards drawn after a change of thousands of records find the index up to date.
    struct Prepared;
    static std::shared_ptr<const Prepared> prepare(const Library& library, const DocumentFigures& figures);
    // Takes what was prepared for the books now open in place of what is held.
    void adopt(const std::shared_ptr<const Prepared>& prepared);

signals:
    // The index made in the background is in: the lines drawn without suggestions can have them.
    void suggestionsReady();

private:
    // The tables by id as a worker makes them ahead of the first picture.
    struct Tables;

    DocumentFigures figures() const;
    // Take what the workers made, waiting for it if need be, where this has nothing yet.
    void takePreparedIndex();
    void takePreparedTables();

    const AppModel* m_model;
    RecordList<Expense> m_expenses;
    QHash<QUuid, qsizetype> m_expenseAt;
    bool m_expensesKnown = false;
    RecordList<Document> m_documents;
    QHash<QUuid, qsizetype> m_documentAt;
    bool m_documentsKnown = false;

    std::shared_ptr<Matcher::Index> m_index;
    QFuture<std::shared_ptr<Matcher::Index>> m_preparingIndex;
    QFutureWatcher<std::shared_ptr<Matcher::Index>> m_indexWatcher;
    QFuture<std::shared_ptr<Tables>> m_preparingTables;
    QHash<QUuid, QList<MatchSuggestion>> m_known;
};
