#include "ExpenseSearch.h"

#include "RecordAlignment.h"

#include "Money/MoneyFormat.h"
#include "Support/ParallelTasks.h"
#include "Support/SearchText.h"
#include "Support/TextTrim.h"

#include <QStringMatcher>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
const QChar kEnd(0);
// How many expenses ahead their texts are fetched into the cache.
constexpr qsizetype kAhead = 4;

// The first category of each id, as Library::category finds it.
QHash<QUuid, QString> categoryNames(const Library& library)
{
    QHash<QUuid, QString> names;
    for (const Category& category : library.categories) {
        if (!names.contains(category.id))
            names.insert(category.id, category.name);
    }
    return names;
}

// Read where the names are kept: the threads making texts side by side share no count of a text's
// users.
QStringView categoryName(const Expense& expense, const QHash<QUuid, QString>& names)
{
    if (!expense.categoryID)
        return {};
    const auto found = names.constFind(*expense.categoryID);
    return found != names.cend() ? QStringView(*found) : QStringView();
}

// Appends the text as the list compares it: plain ASCII lower-cased in one pass into the room
// made for it, its controls (line breaks and tabs among them) left out, anything else through the
// full comparison (SearchText).
void appendComparable(QString& text, QStringView part)
{
    const qsizetype at = text.size();
    text.resize(at + part.size());
    char16_t* const start = reinterpret_cast<char16_t*>(text.data()) + at;
    char16_t* out = start;
    const char16_t* in = part.utf16();
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (in[i] >= 0x80) {
            // Past ASCII a character may be unseen, lower-case to several, or compose with the next.
            text.resize(at);
            text += SearchText::comparable(part.toString());
            return;
        }
        if (in[i] < 0x20 || in[i] == 0x7F)
            continue;
        *out++ = in[i] >= u'A' && in[i] <= u'Z' ? char16_t(in[i] + 32) : in[i];
    }
    text.resize(at + (out - start));
}

// The currency of each expense in turn: almost every expense has the one before's.
class CurrencyOfExpenses {
public:
    const Currency& of(const QString& code)
    {
        if (!m_last || m_code != code) {
            m_last = Currency::of(code);
            m_code = code;
        }
        return *m_last;
    }

private:
    QString m_code;
    std::optional<Currency> m_last;
};

void appendTexts(QString& text, const Expense& expense, QStringView category, CurrencyOfExpenses& currencies)
{
    appendComparable(text, expense.vendor);
    text += kEnd;
    appendComparable(text, expense.notes);
    text += kEnd;
    appendComparable(text, category);
    text += kEnd;
    MoneyFormat::appendPlain(text, expense.amount, currencies.of(expense.currency));
    text += kEnd;
}

// Whether one expense's texts hold the key. A key holds no NUL, which a comparable text never does
// (SearchText leaves the controls out), so a hit never spans two of the texts.
bool textHolds(QStringView text, const QStringMatcher& matcher)
{
    return matcher.indexIn(text) >= 0;
}

} // namespace

QString ExpenseSearch::key(const QString& text)
{
    return SearchText::comparable(trimmedHorizontally(text).toString());
}

QStringView ExpenseSearch::textOf(qsizetype index) const
{
    const Chunk& chunk = m_chunks[size_t(index / kChunk)];
    const size_t at = size_t(index % kChunk);
    return QStringView(chunk.text).sliced(chunk.starts[at], chunk.starts[at + 1] - chunk.starts[at]);
}

bool ExpenseSearch::unchanged(const Expense& now, const Expense& before, const QHash<QUuid, QString>& names) const
{
    return now.amount == before.amount && now.categoryID == before.categoryID && now.vendor == before.vendor
        && now.notes == before.notes && now.currency == before.currency
        && categoryName(now, names) == categoryName(before, m_categoryNames);
}

std::optional<QList<ExpenseSearch::Difference>> ExpenseSearch::changedInPlace(const RecordList<Expense>& expenses) const
{
    constexpr qsizetype kMostStretches = 64;
    const QList<Difference> changes = expenses.differencesFrom(m_expenses);
    if (changes.size() > kMostStretches)
        return std::nullopt;
    for (const Difference& change : changes) {
        const bool atEnd = change.oldFrom + change.oldCount == m_expenses.size()
            && change.newFrom + change.newCount == expenses.size();
        if (change.oldFrom != change.newFrom || (change.oldCount != change.newCount && !atEnd))
            return std::nullopt;
    }
    return changes;
}

void ExpenseSearch::update(const Library& library)
{
    const RecordList<Expense>& expenses = library.expenses;
    const QHash<QUuid, QString> names = categoryNames(library);
    const bool sameNames = names == m_categoryNames;
    // Expenses changed where they stand, or added or removed at the end (a new expense, an edit):
    // every other expense is the very record it was, in its place, and only the stretches that
    // changed are looked at. Anything else is lined up with the texts of before expense by expense.
    const std::optional<QList<Difference>> inPlace = sameNames ? changedInPlace(expenses) : std::nullopt;
    std::vector<EarlierPlace> earlier;
    if (!inPlace)
        earlierPlaces(expenses, m_expenses, earlier);
    const auto changedAt = [&inPlace](qsizetype first, qsizetype end) {
        return std::any_of(inPlace->cbegin(), inPlace->cend(), [&](const Difference& change) {
            return change.newFrom < end && first < change.newFrom + std::max(change.newCount, change.oldCount);
        });
    };
    const auto earlierOf = [&](qsizetype i) -> EarlierPlace {
        if (!inPlace)
            return earlier[size_t(i)];
        if (changedAt(i, i + 1))
            return { i < m_expenses.size() ? i : -1, false }; // read again, kept when its fields are
        return { i, true };
    };

    const size_t count = size_t((expenses.size() + kChunk - 1) / kChunk);
    std::vector<Chunk> chunks(count);
    std::vector<qsizetype> toMake;
    std::vector<size_t> kept;
    for (size_t c = 0; c < count; ++c) {
        const qsizetype first = qsizetype(c) * kChunk;
        const qsizetype end = std::min(first + kChunk, expenses.size());
        // A run of the very same records in the same place keeps its texts whole.
        bool same = sameNames && c < m_chunks.size() && end - first == qsizetype(m_chunks[c].starts.size()) - 1;
        if (same && inPlace)
            same = !changedAt(first, end);
        for (qsizetype i = first; same && !inPlace && i < end; ++i)
            same = earlier[size_t(i)].index == i && earlier[size_t(i)].same;
        if (same)
            kept.push_back(c);
        else
            toMake.push_back(qsizetype(c));
    }

    const auto make = [&](qsizetype task) {
        const size_t c = size_t(toMake[size_t(task)]);
        const qsizetype first = qsizetype(c) * kChunk;
        const qsizetype end = std::min(first + kChunk, expenses.size());
        Chunk& chunk = chunks[c];
        chunk.text.reserve(c < m_chunks.size() ? m_chunks[c].text.size() + 256 : kChunk * 96);
        chunk.starts.reserve(size_t(end - first) + 1);
        CurrencyOfExpenses currencies;
        auto expense = expenses.begin() + first;
        for (qsizetype i = first; i < end; ++i, ++expense) {
            // The texts of the expenses lie each in memory of its own: those a few expenses on are
            // asked for now, to be at hand when their turn comes.
            if (i + kAhead < end) {
                const Expense& ahead = *(expense + kAhead);
                __builtin_prefetch(ahead.vendor.constData());
                __builtin_prefetch(ahead.notes.constData());
            }
            chunk.starts.push_back(chunk.text.size());
            const EarlierPlace place = earlierOf(i);
            const qsizetype j = place.index;
            if (j >= 0 && ((sameNames && place.same) || unchanged(*expense, m_expenses.at(j), names)))
                chunk.text += textOf(j);
            else
                appendTexts(chunk.text, *expense, categoryName(*expense, names), currencies);
        }
        chunk.starts.push_back(chunk.text.size());
    };
    // Many texts to make (the first search of books just opened) are made on a few threads; each
    // chunk is its own, and the books and the earlier texts are only read.
    if (toMake.size() >= 16) {
        runInParallel(qsizetype(toMake.size()), make, [](qsizetype) {});
    } else {
        for (qsizetype task = 0; task < qsizetype(toMake.size()); ++task)
            make(task);
    }
    // Taken over once nothing reads the texts of before any more.
    for (const size_t c : kept)
        chunks[c] = std::move(m_chunks[c]);
    m_chunks = std::move(chunks);
    m_expenses = expenses;
    m_categoryNames = names;

    // Where the last key was found holds where the texts stayed in place; it is looked for again
    // only in the texts made again.
    if (!inPlace || !m_last) {
        m_last.reset();
        return;
    }
    m_last->found.resize(size_t(expenses.size()));
    const QStringMatcher matcher(m_last->key);
    for (const qsizetype c : toMake) {
        const qsizetype first = c * kChunk;
        const qsizetype end = std::min(first + kChunk, expenses.size());
        for (qsizetype i = first; i < end; ++i)
            m_last->found[size_t(i)] = textHolds(textOf(i), matcher);
    }
}

std::vector<bool> ExpenseSearch::matching(const QString& key)
{
    if (m_last && m_last->key == key)
        return m_last->found;
    // Any text holding the key holds every part of it, so a longer key can only be found where a
    // key it holds was found.
    std::vector<bool> found = m_last && key.contains(m_last->key) ? matchesAmong(key, m_last->found) : allMatches(key);
    m_last = Found { key, found };
    return found;
}

std::vector<bool> ExpenseSearch::matchesAmong(const QString& key, const std::vector<bool>& candidates) const
{
    std::vector<bool> found(candidates.size());
    const QStringMatcher matcher(key);
    for (size_t index = 0; index < candidates.size(); ++index) {
        if (candidates[index] && textHolds(textOf(qsizetype(index)), matcher))
            found[index] = true;
    }
    return found;
}

std::vector<bool> ExpenseSearch::allMatches(const QString& key) const
{
    std::vector<bool> found(size_t(m_expenses.size()));
    const QStringMatcher matcher(key);
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        const Chunk& chunk = m_chunks[c];
        const qsizetype first = qsizetype(c) * kChunk;
        // One pass over the chunk; a hit never spans two parts, as the key holds no NUL.
        size_t i = 0;
        qsizetype from = 0;
        while (true) {
            const qsizetype hit = matcher.indexIn(chunk.text, from);
            if (hit < 0)
                break;
            while (chunk.starts[i + 1] <= hit)
                ++i;
            found[size_t(first) + i] = true;
            from = chunk.starts[i + 1]; // one hit is enough for an expense
        }
    }
    return found;
}
