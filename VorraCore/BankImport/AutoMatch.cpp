#include "BankLines.h"
#include "Books/BooksError.h"
#include "Matcher.h"

#include <optional>

namespace {

constexpr qint64 kDayWindow = 7;
constexpr qint64 kLeastScore = 80;
constexpr qint64 kLeastLead = 15;

// The first position of each id in a list: where a link by id lands. Gathered at the first link,
// since most runs link few lines or none.
template <typename List>
class FirstPositions {
public:
    explicit FirstPositions(const List& records)
        : m_records(records)
    {
    }
    qsizetype value(const QUuid& id)
    {
        if (!m_positions) {
            m_positions.emplace();
            m_positions->reserve(m_records.size());
            for (qsizetype i = m_records.size() - 1; i >= 0; --i)
                m_positions->insert(m_records.at(i).id, i);
        }
        return m_positions->value(id);
    }

private:
    const List& m_records;
    std::optional<QHash<QUuid, qsizetype>> m_positions;
};

// The suggestion to link, when the best is strong and clearly ahead of the next.
const Matcher::Index::Ranked* obvious(const QList<Matcher::Index::Ranked>& ranked)
{
    if (ranked.isEmpty() || ranked.first().suggestion.score < kLeastScore)
        return nullptr;
    if (ranked.size() > 1 && ranked.at(1).suggestion.score >= ranked.first().suggestion.score - kLeastLead)
        return nullptr;
    return &ranked.first();
}

} // namespace

qint64 autoMatch(Library& library)
{
    // Lines, expenses and documents are found by id as the single operations find them, through
    // positions taken once: lines are never added or removed here, nor expenses or documents.
    FirstPositions lines(library.transactions);
    FirstPositions expenses(library.expenses);
    FirstPositions documents(library.documents);

    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < library.transactions.size(); ++i) {
        if (library.transactions.at(i).isOpen())
            open.push_back(i);
    }

    Matcher::Index index(library);
    qint64 linked = 0;
    for (const qsizetype at : open) {
        const BankTransaction line = library.transactions.at(at);
        const QList<Matcher::Index::Ranked> ranked = index.ranked(line, kDayWindow, false);
        const Matcher::Index::Ranked* best = obvious(ranked);
        if (!best)
            continue;
        const QUuid& target = best->suggestion.target.id;
        const qsizetype lineAt = lines.value(line.id);
        switch (best->suggestion.target.kind) {
        case MatchSuggestion::Kind::expense:
            BankLines::linkExpense(library, lineAt, expenses.value(target));
            index.expenseLinked(target);
            ++linked;
            break;
        case MatchSuggestion::Kind::invoice: {
            const qsizetype documentAt = documents.value(target);
            try {
                if (!BankLines::payInvoice(library, lineAt, documentAt, Remainder::stayDue))
                    break;
            } catch (const BooksError&) {
                break; // the line stays open
            }
            index.documentChanged(documentAt, library.documents.at(documentAt));
            ++linked;
            break;
        }
        }
    }
    return linked;
}
