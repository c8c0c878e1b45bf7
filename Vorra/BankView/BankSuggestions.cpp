/*
 * Answers which records the matcher proposes for an open bank line, and finds expenses and
 * documents by id. One matcher index over the books serves each line asked about; it is brought up
 * to date when the books have moved on, and the answers kept from before are dropped with it. The
 * lookups by id keep tables of their own, renewed apart from that index.
 */
#include "BankSuggestions.h"

#include "AppModel/AppModel.h"

BankSuggestions::BankSuggestions(const AppModel* model)
    : m_model(model)
{
}

BankSuggestions::~BankSuggestions() = default;

DocumentFigures BankSuggestions::figures() const
{
    return m_model ? m_model->documentFigures() : DocumentFigures();
}

QList<MatchSuggestion> BankSuggestions::forLine(const Library& library, const BankTransaction& line)
{
    if (!line.isOpen())
        return {};
    if (!m_index) {
        m_index = std::make_unique<Matcher::Index>(library, figures());
    } else if (!m_index->isCurrent(library)) {
        m_index->update(library, figures());
        m_known.clear();
    }
    const auto known = m_known.constFind(line.id);
    // An empty answer is kept too, so a line without suggestions is not searched for again.
    if (known != m_known.constEnd())
        return *known;
    QList<MatchSuggestion> best = m_index->suggestions(line, kDayWindow);
    if (best.size() > kShown)
        best.resize(kShown);
    m_known.insert(line.id, best);
    return best;
}

namespace {

template <typename Record>
const Record* lookUp(const RecordList<Record>& books, RecordList<Record>& held, QHash<QUuid, qsizetype>& at,
    bool& known, const std::optional<QUuid>& id)
{
    // `known` forces the first build, whatever the comparison says of a list not yet taken.
    if (!known || !held.isSharedWith(books)) {
        held = books;
        known = true;
        at.clear();
        at.reserve(books.size());
        // With ids A, B, A the table gets A at 2, B at 1, then A at 0, as insert() replaces.
        for (qsizetype i = books.size() - 1; i >= 0; --i)
            at.insert(books.at(i).id, i); // the first of two records with one id wins
    }
    if (!id)
        return nullptr;
    const auto found = at.constFind(*id);
    // The pointer leads into the caller's books, not the held copy, so it lasts only as long as
    // that list stays unchanged.
    return found == at.constEnd() ? nullptr : &books.at(*found);
}

} // namespace

const Expense* BankSuggestions::expense(const Library& library, const std::optional<QUuid>& id)
{
    return lookUp(library.expenses, m_expenses, m_expenseAt, m_expensesKnown, id);
}

const Document* BankSuggestions::document(const Library& library, const std::optional<QUuid>& id)
{
    return lookUp(library.documents, m_documents, m_documentAt, m_documentsKnown, id);
}
