#include "BankSuggestions.h"

BankSuggestions::BankSuggestions() = default;
BankSuggestions::~BankSuggestions() = default;

QList<MatchSuggestion> BankSuggestions::forLine(const Library& library, const BankTransaction& line)
{
    if (!line.isOpen())
        return {};
    if (!m_index || !m_index->isCurrent(library)) {
        m_index = std::make_unique<Matcher::Index>(library);
        m_known.clear();
    }
    const auto known = m_known.constFind(line.id);
    if (known != m_known.constEnd())
        return *known;
    QList<MatchSuggestion> best = m_index->suggestions(line, kDayWindow);
    if (best.size() > kShown)
        best.resize(kShown);
    m_known.insert(line.id, best);
    return best;
}
