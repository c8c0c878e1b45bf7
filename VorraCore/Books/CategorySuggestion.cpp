#include "CategorySuggestion.h"

#include "Support/UnicodeAlphabetic.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <algorithm>

namespace {

constexpr qsizetype kShortestWord = 4;

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Lower-cased and composed, so that canonically equivalent spellings compare equal.
QString composedLower(const QString& text)
{
    const QString lowered = text.toLower();
    return isAscii(lowered) ? lowered : lowered.normalized(QString::NormalizationForm_C);
}

// The pieces of four or more letters of a text of ASCII characters only, lower-cased; in ASCII
// every character is one code unit and the letters are A–Z and a–z.
template <typename Visit>
void forEachAsciiWord(QStringView text, Visit&& visit)
{
    QVarLengthArray<char16_t, 64> piece;
    const auto flush = [&] {
        if (piece.size() >= kShortestWord)
            visit(QStringView(piece.constData(), piece.size()));
        piece.clear();
    };
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= u'A' && unit <= u'Z')
            piece.append(char16_t(unit + (u'a' - u'A')));
        else if (unit >= u'a' && unit <= u'z')
            piece.append(unit);
        else
            flush();
    }
    flush();
}

// Every piece of four or more characters of the lower-cased name that holds letters only, in
// order and with repeats; a character is a letter when its first code point is alphabetic.
template <typename Visit>
void forEachWord(const QString& name, Visit&& visit)
{
    if (isAscii(name)) {
        forEachAsciiWord(name, visit);
        return;
    }
    const QString lowered = name.toLower();
    qsizetype start = -1;
    qsizetype end = -1;
    qsizetype characters = 0;
    const auto flush = [&] {
        if (characters >= kShortestWord)
            visit(QStringView(lowered.mid(start, end - start).normalized(QString::NormalizationForm_C)));
        start = -1;
        characters = 0;
    };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lowered);
    qsizetype at = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1 && at < lowered.size(); next = finder.toNextBoundary()) {
        char32_t first = lowered.at(at).unicode();
        if (QChar::isHighSurrogate(first) && at + 1 < next && lowered.at(at + 1).isLowSurrogate())
            first = QChar::surrogateToUcs4(lowered.at(at), lowered.at(at + 1));
        if (UnicodeAlphabetic::isAlphabetic(first)) {
            if (start < 0)
                start = at;
            end = next;
            ++characters;
        } else {
            flush();
        }
        at = next;
    }
    flush();
}

// The position of a word in a sorted list of words, or -1.
qsizetype positionOf(const QList<QString>& sortedWords, QStringView word)
{
    const auto found = std::lower_bound(sortedWords.cbegin(), sortedWords.cend(), word,
        [](const QString& a, QStringView b) { return QStringView(a).compare(b) < 0; });
    return found != sortedWords.cend() && QStringView(*found) == word ? found - sortedWords.cbegin() : -1;
}

} // namespace

namespace CategorySuggestion {

QList<QString> words(const QString& name)
{
    QList<QString> result;
    forEachWord(name, [&](QStringView word) { result.append(word.toString()); });
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

Index::Index(const Library& library)
    : m_expenses(library.expenses)
    , m_ruleSource(library.rules)
{
    for (const CategoryRule& rule : library.rules) {
        if (!rule.contains.isEmpty())
            m_rules.append({ composedLower(rule.contains), rule.categoryID });
    }
    QHash<QString, qsizetype> groupOfWords;
    for (qsizetype i = 0; i < library.expenses.size(); ++i) {
        const Expense& expense = library.expenses.at(i);
        if (!expense.categoryID)
            continue;
        const QList<QString> vendorWords = words(expense.vendor);
        if (vendorWords.isEmpty())
            continue;
        const QString key = vendorWords.join(QChar(0)); // no word holds U+0000
        auto found = groupOfWords.find(key);
        if (found == groupOfWords.end()) {
            found = groupOfWords.insert(key, qsizetype(m_groups.size()));
            for (const QString& word : vendorWords)
                m_groupsByWord[word].push_back(qsizetype(m_groups.size()));
            m_groups.emplace_back();
        }
        m_groups[size_t(*found)] = { i, *expense.categoryID };
    }
}

bool Index::isCurrent(const Library& library) const
{
    const bool sameRules = m_ruleSource.size() == library.rules.size()
        && (m_ruleSource.isEmpty() || m_ruleSource.constData() == library.rules.constData());
    return sameRules && m_expenses.isSharedWith(library.expenses);
}

std::optional<QUuid> Index::suggest(const QString& vendor) const
{
    const QString name = composedLower(vendor);
    for (const Rule& rule : m_rules) {
        if (name.contains(rule.contains))
            return rule.categoryID;
    }
    const QList<QString> query = words(vendor);
    // Each group holds a word at most once, so a group's count is the number of words it shares.
    std::vector<quint32> counts;
    std::vector<qsizetype> touched;
    for (const QString& word : query) {
        const auto postings = m_groupsByWord.constFind(word);
        if (postings == m_groupsByWord.cend())
            continue;
        if (counts.empty())
            counts.assign(m_groups.size(), 0);
        for (qsizetype group : *postings) {
            if (counts[size_t(group)]++ == 0)
                touched.push_back(group);
        }
    }
    // The most words shared wins; among equals the latest expense.
    const Group* best = nullptr;
    quint32 bestCount = 0;
    for (qsizetype group : touched) {
        const quint32 count = counts[size_t(group)];
        const Group& candidate = m_groups[size_t(group)];
        if (count > bestCount || (count == bestCount && candidate.lastIndex > best->lastIndex)) {
            best = &candidate;
            bestCount = count;
        }
    }
    return best ? std::optional<QUuid>(best->categoryID) : std::nullopt;
}

} // namespace CategorySuggestion

std::optional<QUuid> suggestCategory(const Library& library, const QString& vendor)
{
    const QString name = composedLower(vendor);
    for (const CategoryRule& rule : library.rules) {
        if (!rule.contains.isEmpty() && name.contains(composedLower(rule.contains)))
            return rule.categoryID;
    }
    const QList<QString> query = CategorySuggestion::words(vendor);
    if (query.isEmpty())
        return std::nullopt;

    // Latest first; a candidate is replaced only by an expense sharing strictly more words.
    std::vector<qsizetype> countedFor(size_t(query.size()), -1);
    std::optional<QUuid> candidate;
    qsizetype candidateCount = 0;
    for (qsizetype i = library.expenses.size() - 1; i >= 0; --i) {
        const Expense& expense = library.expenses.at(i);
        if (!expense.categoryID)
            continue;
        qsizetype shared = 0;
        forEachWord(expense.vendor, [&](QStringView word) {
            const qsizetype position = positionOf(query, word);
            if (position >= 0 && countedFor[size_t(position)] != i) {
                countedFor[size_t(position)] = i;
                ++shared;
            }
        });
        if (shared > candidateCount) {
            candidate = expense.categoryID;
            candidateCount = shared;
        }
    }
    return candidate;
}
