#include "BankLines.h"
#include "Books/BooksError.h"
#include "Matcher.h"

namespace {

constexpr qint64 kDayWindow = 7;
constexpr qint64 kLeastScore = 80;
constexpr qint64 kLeastLead = 15;

// The first position of each id in a list: where a link by id lands.
template <typename List>
QHash<QUuid, qsizetype> firstPositions(const List& records)
{
    QHash<QUuid, qsizetype> positions;
    positions.reserve(records.size());
    for (qsizetype i = records.size() - 1; i >= 0; --i)
        positions.insert(records.at(i).id, i);
    return positions;
}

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
    const QHash<QUuid, qsizetype> lines = firstPositions(library.transactions);
    const QHash<QUuid, qsizetype> expenses = firstPositions(library.expenses);
    const QHash<QUuid, qsizetype> documents = firstPositions(library.documents);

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
