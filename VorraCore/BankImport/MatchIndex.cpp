#include "MatchScoring.h"
#include "Matcher.h"

#include "BankImport/StatementText.h"
#include "Books/DocMath.h"
#include "Money/MoneyMath.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

using namespace MatchScoring;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

qint64 clamped(__int128 value)
{
    return value > kMax ? kMax : value < kMin ? kMin : qint64(value);
}

} // namespace

namespace Matcher {

namespace {

using Differences = QList<RecordList<Expense>::Difference>;

// Past this share of a list changed at once, a side is made again rather than brought up to date.
bool tooMany(const auto& differences, qsizetype size)
{
    qsizetype changed = 0;
    for (const auto& difference : differences)
        changed += std::max(difference.oldCount, difference.newCount);
    return changed > 4096 && changed > size / 8;
}

// Where a record of the older list stands in the newer one, or -1 when it is in a stretch that changed.
template <typename Difference>
qsizetype newPosition(const QList<Difference>& differences, qsizetype old)
{
    qsizetype shift = 0;
    for (const Difference& difference : differences) {
        if (old < difference.oldFrom)
            break;
        if (old < difference.oldFrom + difference.oldCount)
            return -1;
        shift += difference.newCount - difference.oldCount;
    }
    return old + shift;
}

} // namespace

// The expenses no line is linked to, by day and then by amount in the home currency.
struct Index::ExpenseSide {
    struct Entry {
        qint64 day = 0;
        qint64 home = 0;
        qsizetype position = 0;

        bool operator<(const Entry& other) const
        {
            return std::tie(day, home, position) < std::tie(other.day, other.home, other.position);
        }
    };
    HomeCurrency home;
    QHash<QUuid, qsizetype> links; // how many lines are linked to each expense id
    std::vector<Entry> dated; // ascending by day, then amount, then position
    std::vector<qint64> days; // the distinct days of `dated`, ascending
    std::vector<size_t> dayStarts; // where each of `days` starts in `dated`, and the end
    std::vector<Entry> undated; // expenses on days the calendar lacks, ascending by amount

    explicit ExpenseSide(const Library& library)
        : home(library)
    {
        links.reserve(std::count_if(library.transactions.cbegin(), library.transactions.cend(),
            [](const BankTransaction& line) { return line.expenseID.has_value(); }));
        for (const BankTransaction& line : library.transactions) {
            if (line.expenseID)
                ++links[*line.expenseID];
        }
        dated.reserve(roomToGrow(library.expenses.size())); // an update merges added ones in
        qsizetype position = 0;
        for (const Expense& expense : library.expenses)
            add(expense, position++, dated, undated);
        sortByDay(dated);
        std::sort(undated.begin(), undated.end());
        indexDays();
    }

    // Sorts the entries by day, then amount, then position. Books of ten years hold a few thousand
    // days, each with a few expenses: the entries are counted out by day, then each day's sorted.
    static void sortByDay(std::vector<Entry>& entries)
    {
        if (entries.empty())
            return;
        const auto [first, last] = std::minmax_element(
            entries.cbegin(), entries.cend(), [](const Entry& a, const Entry& b) { return a.day < b.day; });
        const qint64 firstDay = first->day;
        const qint64 span = last->day - firstDay + 1;
        if (span > 4 * qint64(entries.size()) + 4096) {
            // Days strewn across the calendar: counting them out would cost more.
            std::sort(entries.begin(), entries.end());
            return;
        }
        std::vector<size_t> starts(size_t(span) + 1, 0);
        for (const Entry& entry : entries)
            ++starts[size_t(entry.day - firstDay) + 1];
        std::partial_sum(starts.cbegin(), starts.cend(), starts.begin());
        std::vector<size_t> next(starts.cbegin(), starts.cend() - 1);
        std::vector<Entry> sorted(entries.size());
        for (const Entry& entry : entries)
            sorted[next[size_t(entry.day - firstDay)]++] = entry;
        for (size_t day = 0; day + 1 < starts.size(); ++day)
            std::sort(sorted.begin() + qsizetype(starts[day]), sorted.begin() + qsizetype(starts[day + 1]));
        entries = std::move(sorted);
    }

    // The expense's entry, when no line is linked to it.
    void add(const Expense& expense, qsizetype position, std::vector<Entry>& datedOut, std::vector<Entry>& undatedOut)
    {
        if (expense.bankTxnID || links.contains(expense.id))
            return;
        const qint64 amount = home.convert(expense.amount, expense.currency, expense.rateMicros);
        if (const std::optional<qint64> day = dayNumber(expense.date))
            datedOut.push_back({ *day, amount, position });
        else
            undatedOut.push_back({ 0, amount, position });
    }

    void indexDays()
    {
        days.clear();
        dayStarts.clear();
        for (size_t i = 0; i < dated.size(); ++i) {
            if (i == 0 || dated[i].day != dated[i - 1].day) {
                days.push_back(dated[i].day);
                dayStarts.push_back(i);
            }
        }
        dayStarts.push_back(dated.size());
    }

    // Takes the newer books: the expenses in the stretches that changed, and those whose lines
    // were linked or unlinked, are looked at again; the others only move with the records before
    // them. False when so much changed that making the side again is quicker.
    bool update(const Library& before, const Library& after)
    {
        const auto lineDifferences = after.transactions.differencesFrom(before.transactions);
        const Differences differences = after.expenses.differencesFrom(before.expenses);
        if (tooMany(lineDifferences, after.transactions.size()) || tooMany(differences, after.expenses.size()))
            return false;

        // Lines linked and unlinked: the expense ids whose being linked changed.
        QHash<QUuid, bool> wasLinked;
        const auto count = [&](const std::optional<QUuid>& id, int change) {
            if (!id)
                return;
            if (!wasLinked.contains(*id))
                wasLinked.insert(*id, links.contains(*id));
            qsizetype& n = links[*id];
            n += change;
            if (n <= 0)
                links.remove(*id);
        };
        for (const auto& difference : lineDifferences) {
            for (qsizetype k = 0; k < difference.oldCount; ++k)
                count(before.transactions.at(difference.oldFrom + k).expenseID, -1);
            for (qsizetype k = 0; k < difference.newCount; ++k)
                count(after.transactions.at(difference.newFrom + k).expenseID, +1);
        }
        QSet<QUuid> flipped;
        for (auto it = wasLinked.cbegin(); it != wasLinked.cend(); ++it) {
            if (it.value() != links.contains(it.key()))
                flipped.insert(it.key());
        }
        if (differences.isEmpty() && flipped.isEmpty())
            return true;

        // The newer positions to look at again: the changed stretches, and the expenses of the
        // ids whose lines changed.
        std::vector<char> again(size_t(after.expenses.size()), 0);
        for (const auto& difference : differences)
            std::fill_n(again.begin() + difference.newFrom, difference.newCount, 1);
        if (!flipped.isEmpty()) {
            // Usually one id or two: compared outright, which is quicker than hashing every id.
            const std::vector<QUuid> ids(flipped.cbegin(), flipped.cend());
            qsizetype i = 0;
            for (const Expense& expense : after.expenses) {
                if (std::find(ids.cbegin(), ids.cend(), expense.id) != ids.cend())
                    again[size_t(i)] = 1;
                ++i;
            }
        }
        // In place: the entries kept are as many or fewer, and their order holds.
        const auto carry = [&](std::vector<Entry>& entries) {
            size_t kept = 0;
            for (Entry entry : entries) {
                entry.position = newPosition(differences, entry.position);
                if (entry.position >= 0 && !again[size_t(entry.position)])
                    entries[kept++] = entry;
            }
            entries.resize(kept);
        };
        carry(dated);
        carry(undated);
        std::vector<Entry> newDated;
        std::vector<Entry> newUndated;
        for (qsizetype i = 0; i < after.expenses.size(); ++i) {
            if (again[size_t(i)])
                add(after.expenses.at(i), i, newDated, newUndated);
        }
        const auto merge = [](std::vector<Entry>& entries, std::vector<Entry>& added) {
            std::sort(added.begin(), added.end());
            const size_t middle = entries.size();
            entries.insert(entries.end(), added.begin(), added.end());
            std::inplace_merge(entries.begin(), entries.begin() + qsizetype(middle), entries.end());
        };
        merge(dated, newDated);
        merge(undated, newUndated);
        indexDays();
        return true;
    }

    // The entries of [first, last) whose amount lies in [low, high]; they are sorted by amount.
    template <typename Out>
    static void amountsBetween(const Entry* first, const Entry* last, qint64 low, qint64 high, Out&& out)
    {
        const Entry* from = std::lower_bound(first, last, low, [](const Entry& e, qint64 v) { return e.home < v; });
        for (; from != last && from->home <= high; ++from)
            out(*from);
    }
};

// The issued invoices, by balance and total in the home currency and by number.
struct Index::InvoiceSide {
    struct Invoice {
        qsizetype position = 0;
        InvoiceFacts facts;
        size_t client = 0; // which of the distinct client names
        bool gone = false; // the record changed or went since the side was made
    };
    HomeCurrency home;
    QHash<QUuid, qsizetype> clients; // the first client of each id
    std::vector<Invoice> invoices; // in the books' order, then those that came later
    std::vector<qint32> slotAt; // the slot of the invoice at each position of the books, or -1
    qsizetype gone = 0;
    // Those with something left to pay, by balance: kept sorted, so that a range of balances is
    // one contiguous run.
    std::vector<std::pair<qint64, size_t>> byBalance;

    void removeBalance(qint64 balance, size_t slot)
    {
        const auto at = std::lower_bound(byBalance.begin(), byBalance.end(), std::pair(balance, slot));
        if (at != byBalance.end() && *at == std::pair(balance, slot))
            byBalance.erase(at);
    }

    void addBalance(qint64 balance, size_t slot)
    {
        byBalance.insert(
            std::lower_bound(byBalance.begin(), byBalance.end(), std::pair(balance, slot)), std::pair(balance, slot));
    }
    QHash<qint64, std::vector<size_t>> byTotal;
    // The numbers in capitals, as written and without spaces: by the hash of the text, and the
    // distinct lengths.
    struct Numbers {
        QHash<size_t, std::vector<size_t>> byHash;
        std::vector<qsizetype> lengths;
        // The first two characters of every number, so that a narration is looked up only where
        // a number could start; with a number shorter than two characters, everywhere.
        QSet<quint32> starts;
        bool shortNumber = false;

        static quint32 start(QStringView text) { return quint32(text[0].unicode()) << 16 | text[1].unicode(); }
        void add(const QString& number, size_t slot)
        {
            byHash[qHash(QStringView(number))].push_back(slot);
            if (std::find(lengths.begin(), lengths.end(), number.size()) == lengths.end())
                lengths.push_back(number.size());
            if (number.size() < 2)
                shortNumber = true;
            else
                starts.insert(start(number));
        }
        // The lengths and starts stay: they only narrow where a narration is looked up.
        void remove(const QString& number, size_t slot)
        {
            const auto found = byHash.find(qHash(QStringView(number)));
            if (found != byHash.end())
                found->erase(std::remove(found->begin(), found->end(), slot), found->end());
        }
        bool mayStartAt(QStringView text, qsizetype at) const
        {
            return shortNumber || (at + 1 < text.size() && starts.contains(start(text.sliced(at, 2))));
        }
    };
    Numbers numbers;
    Numbers compactNumbers;
    // The distinct client names (many invoices share a client), and for each significant word the
    // names that hold it.
    QHash<QString, size_t> clientGroups;
    size_t clientCount = 0;
    QHash<QString, std::vector<size_t>> clientsByWord;

    InvoiceSide(const Library& library, const DocumentFigures& figures)
        : home(library)
    {
        for (qsizetype i = library.clients.size() - 1; i >= 0; --i)
            clients.insert(library.clients.at(i).id, i);
        slotAt.assign(size_t(library.documents.size()), -1);
        for (qsizetype i = 0; i < library.documents.size(); ++i)
            add(library, figures, i, false);
        std::sort(byBalance.begin(), byBalance.end());
    }

    static bool listed(const Document& document)
    {
        return document.kind == DocKind::invoice && document.state == DocState::issued;
    }

    qint64 dueOf(const Document& document, const DocumentMoney& money)
    {
        return home.convert(money.balance, document.currency, document.rateMicros);
    }

    // The invoice at the position, in a slot of its own; its balance in order, or last when the
    // caller sorts the balances.
    void add(const Library& library, const DocumentFigures& figures, qsizetype position, bool inOrder)
    {
        const Document& document = library.documents.at(position);
        if (!listed(document))
            return;
        QString client;
        if (document.billTo)
            client = document.billTo->name;
        else if (const auto found = document.clientID ? clients.constFind(*document.clientID) : clients.cend();
                 found != clients.cend())
            client = library.clients.at(*found).name;
        auto group = clientGroups.constFind(client);
        if (group == clientGroups.constEnd()) {
            group = clientGroups.insert(client, clientCount);
            for (const QString& word : Matcher::words(client))
                clientsByWord[word].push_back(clientCount);
            ++clientCount;
        }
        const DocumentMoney& money = figures.at(position);
        Invoice invoice { position,
            InvoiceFacts(document, dueOf(document, money),
                home.convert(money.total, document.currency, document.rateMicros), client),
            *group };
        const size_t slot = invoices.size();
        slotAt[size_t(position)] = qint32(slot);
        if (invoice.facts.due > 0 && inOrder)
            addBalance(invoice.facts.due, slot);
        else if (invoice.facts.due > 0)
            byBalance.emplace_back(invoice.facts.due, slot);
        byTotal[invoice.facts.total].push_back(slot);
        if (invoice.facts.number) {
            numbers.add(*invoice.facts.number, slot);
            compactNumbers.add(invoice.facts.compactNumber, slot);
        }
        invoices.push_back(std::move(invoice));
    }

    void remove(size_t slot)
    {
        Invoice& invoice = invoices[slot];
        if (invoice.facts.due > 0)
            removeBalance(invoice.facts.due, slot);
        std::vector<size_t>& sameTotal = byTotal[invoice.facts.total];
        sameTotal.erase(std::remove(sameTotal.begin(), sameTotal.end(), slot), sameTotal.end());
        if (invoice.facts.number) {
            numbers.remove(*invoice.facts.number, slot);
            compactNumbers.remove(invoice.facts.compactNumber, slot);
        }
        invoice.gone = true;
        ++gone;
    }

    // Takes the newer books and their figures: the invoices of the stretches that changed are taken
    // out and put in again, the others move with the records before them, and each keeps or changes
    // its balance (a credit note may have changed it). False when making the side again is quicker.
    bool update(const Library& before, const Library& after, const DocumentFigures& figures)
    {
        const auto differences = after.documents.differencesFrom(before.documents);
        if (tooMany(differences, after.documents.size()))
            return false;
        bool credits = false;
        for (const auto& difference : differences) {
            for (qsizetype k = 0; k < difference.oldCount; ++k) {
                const Document& document = before.documents.at(difference.oldFrom + k);
                credits = credits || document.kind == DocKind::creditNote;
                if (const qint32 slot = slotAt[size_t(difference.oldFrom + k)]; slot >= 0)
                    remove(size_t(slot));
            }
            for (qsizetype k = 0; k < difference.newCount && !credits; ++k)
                credits = after.documents.at(difference.newFrom + k).kind == DocKind::creditNote;
        }
        if (gone > qsizetype(invoices.size()) / 2 + 64)
            return false;
        std::vector<qint32> moved(size_t(after.documents.size()), -1);
        for (size_t slot = 0; slot < invoices.size(); ++slot) {
            Invoice& invoice = invoices[slot];
            if (invoice.gone)
                continue;
            invoice.position = newPosition(differences, invoice.position);
            moved[size_t(invoice.position)] = qint32(slot);
            if (!credits)
                continue;
            const Document& document = after.documents.at(invoice.position);
            const qint64 due = dueOf(document, figures.at(invoice.position));
            if (due == invoice.facts.due)
                continue;
            if (invoice.facts.due > 0)
                removeBalance(invoice.facts.due, slot);
            invoice.facts.due = due;
            if (due > 0)
                addBalance(due, slot);
        }
        slotAt = std::move(moved);
        for (const auto& difference : differences) {
            for (qsizetype k = 0; k < difference.newCount; ++k)
                add(after, figures, difference.newFrom + k, true);
        }
        return true;
    }
};

Index::Index(const Library& library, const DocumentFigures& figures)
    : m_library(library)
    , m_figures(figures)
{
}

Index::~Index() = default;

bool Index::isCurrent(const Library& library) const
{
    // The index shares the lists of the books it was made from, so any change to them since gave
    // the library lists of its own: the same lists mean the same books.
    return m_library.expenses.isSharedWith(library.expenses) && m_library.documents.isSharedWith(library.documents)
        && m_library.transactions.isSharedWith(library.transactions)
        && m_library.clients.constData() == library.clients.constData()
        && m_library.business.homeCurrency == library.business.homeCurrency && m_linkedLater.isEmpty()
        && !m_documentsChanged;
}

void Index::update(const Library& library, const DocumentFigures& figures)
{
    if (library.business.homeCurrency != m_library.business.homeCurrency) {
        m_expenses.reset();
        m_invoices.reset();
    }
    if (m_expenses && !m_expenses->update(m_library, library))
        m_expenses.reset();
    // The invoice side was made with figures of the books held until now.
    DocumentFigures next = figures;
    if (m_invoices && !next.answersFor(library))
        next = m_figures.updatedTo(library);
    // The clients give the invoices without a bill-to their names.
    if (m_invoices
        && (m_library.clients.constData() != library.clients.constData()
            || !m_invoices->update(m_library, library, next)))
        m_invoices.reset();
    m_figures = std::move(next);
    m_library = library;
    m_linkedLater.clear();
    m_documentsChanged = false;
}

void Index::prepare() const
{
    expenseSide();
    invoiceSide();
}

const Index::ExpenseSide& Index::expenseSide() const
{
    if (!m_expenses)
        m_expenses = std::make_unique<ExpenseSide>(m_library);
    return *m_expenses;
}

Index::InvoiceSide& Index::invoiceSide() const
{
    if (!m_invoices) {
        if (!m_figures.answersFor(m_library))
            m_figures = DocumentFigures(m_library);
        m_invoices = std::make_unique<InvoiceSide>(m_library, m_figures);
    }
    return *m_invoices;
}

void Index::expenseLinked(const QUuid& expenseID)
{
    m_linkedLater.insert(expenseID);
}

void Index::documentChanged(qsizetype position, const Document& document)
{
    m_documentsChanged = true;
    InvoiceSide& side = invoiceSide();
    const qint32 slot = side.slotAt[size_t(position)];
    if (slot < 0)
        return;
    InvoiceSide::Invoice& invoice = side.invoices[size_t(slot)];
    side.removeBalance(invoice.facts.due, size_t(slot));
    // Payments changed; the credit notes, and so the credits, are as they were.
    invoice.facts.due = side.dueOf(document, money(document, m_figures.at(position).credits));
    if (invoice.facts.due > 0)
        side.addBalance(invoice.facts.due, size_t(slot));
}

qint64 Index::credits(qsizetype position) const
{
    invoiceSide(); // the figures answer for the books once the side is made
    return m_figures.at(position).credits;
}

QList<MatchSuggestion> Index::suggestions(const BankTransaction& line, qint64 dayWindow) const
{
    QList<MatchSuggestion> result;
    for (Ranked& ranked : ranked(line, dayWindow))
        result.append(std::move(ranked.suggestion));
    return result;
}

QList<Index::Ranked> Index::ranked(const BankTransaction& line, qint64 dayWindow, bool reasons) const
{
    QList<Ranked> result = line.amount >= 0 ? invoiceSuggestions(line, reasons) : expenseSuggestions(line, dayWindow);
    std::stable_sort(result.begin(), result.end(),
        [](const Ranked& a, const Ranked& b) { return a.suggestion.score > b.suggestion.score; });
    return result;
}

QList<Index::Ranked> Index::expenseSuggestions(const BankTransaction& line, qint64 dayWindow) const
{
    if (dayWindow < 0)
        return {};
    const ExpenseSide& side = expenseSide();
    const qint64 amount = StatementText::magnitude(line.amount);
    const qint64 tolerance = expenseTolerance(amount);
    const qint64 low = clamped(__int128(amount) - tolerance);
    const qint64 high = clamped(__int128(amount) + tolerance);
    const std::optional<qint64> lineDay = dayNumber(line.date);

    struct Found {
        qsizetype position;
        qint64 home;
        qint64 days;
    };
    std::vector<Found> found;
    const auto take = [&](const ExpenseSide::Entry& entry) {
        found.push_back({ entry.position, entry.home, daysBetween(lineDay, entry.day) });
    };
    const ExpenseSide::Entry* dated = side.dated.data();
    if (lineDay) {
        const qint64 firstDay = clamped(__int128(*lineDay) - dayWindow);
        const qint64 lastDay = clamped(__int128(*lineDay) + dayWindow);
        auto day = std::lower_bound(side.days.begin(), side.days.end(), firstDay);
        for (; day != side.days.end() && *day <= lastDay; ++day) {
            const size_t k = size_t(day - side.days.begin());
            ExpenseSide::amountsBetween(dated + side.dayStarts[k], dated + side.dayStarts[k + 1], low, high, take);
        }
    } else {
        // A line on a day the calendar lacks is no distance from any expense.
        for (const ExpenseSide::Entry& entry : side.dated) {
            if (entry.home >= low && entry.home <= high)
                found.push_back({ entry.position, entry.home, 0 });
        }
    }
    const auto takeUndated = [&](const ExpenseSide::Entry& entry) {
        found.push_back({ entry.position, entry.home, 0 });
    };
    ExpenseSide::amountsBetween(side.undated.data(), side.undated.data() + side.undated.size(), low, high, takeUndated);

    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.position < b.position; });
    QList<Ranked> result;
    if (found.empty())
        return result;
    const QSet<QString> lineWords = words(line.text);
    for (const Found& candidate : found) {
        const Expense& expense = m_library.expenses.at(candidate.position);
        if (m_linkedLater.contains(expense.id) || candidate.days > dayWindow)
            continue;
        if (std::optional<MatchSuggestion> suggestion
            = scoreExpense(expense, candidate.home, candidate.days, amount, lineWords))
            result.append({ std::move(*suggestion), candidate.position });
    }
    return result;
}

QList<Index::Ranked> Index::invoiceSuggestions(const BankTransaction& line, bool reasons) const
{
    const InvoiceSide& side = invoiceSide();
    const qint64 amount = line.amount;
    std::vector<size_t> candidates;

    // Balances from the line's amount up to where the line is no longer within a tenth of the
    // balance and 1.00: B − A ≤ B ÷ 10 + 100 holds up to some B, as B − B ÷ 10 never decreases.
    const auto first
        = std::lower_bound(side.byBalance.begin(), side.byBalance.end(), std::pair<qint64, size_t>(amount, 0));
    for (auto at = first; at != side.byBalance.end(); ++at) {
        const qint64 balance = at->first;
        if (__int128(balance) - balance / 10 > __int128(amount) + 100)
            break;
        candidates.push_back(at->second);
    }
    if (const auto total = side.byTotal.constFind(amount); total != side.byTotal.constEnd())
        candidates.insert(candidates.end(), total->begin(), total->end());

    // Invoices whose number the narration holds, as written and without spaces.
    const Narration narration(line);
    const auto written = [&side](const InvoiceSide::Numbers& numbers, const QString& text, bool compact) {
        std::vector<size_t> matches;
        for (qsizetype start = 0; start <= text.size(); ++start) { // an empty number is held at the end too
            if (!numbers.mayStartAt(text, start))
                continue;
            for (const qsizetype length : numbers.lengths) {
                if (start + length > text.size())
                    continue;
                const QStringView piece = QStringView(text).sliced(start, length);
                const auto found = numbers.byHash.constFind(qHash(piece));
                if (found == numbers.byHash.constEnd())
                    continue;
                for (const size_t slot : *found) {
                    const InvoiceFacts& facts = side.invoices[slot].facts;
                    if (facts.number && (compact ? facts.compactNumber : *facts.number) == piece)
                        matches.push_back(slot);
                }
            }
        }
        std::sort(matches.begin(), matches.end());
        matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
        return matches;
    };
    const std::vector<size_t> numbered = written(side.numbers, narration.capitals, false);
    const std::vector<size_t> compactNumbered = written(side.compactNumbers, narration.compactCapitals, true);
    candidates.insert(candidates.end(), numbered.begin(), numbered.end());
    // In the books' order, which equal scores keep.
    std::sort(candidates.begin(), candidates.end(),
        [&side](size_t a, size_t b) { return side.invoices[a].position < side.invoices[b].position; });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    QList<Ranked> result;
    std::vector<bool> clientNamed(side.clientCount, false);
    for (const QString& word : narration.words) {
        if (const auto named = side.clientsByWord.constFind(word); named != side.clientsByWord.constEnd()) {
            for (const size_t client : *named)
                clientNamed[client] = true;
        }
    }
    for (const size_t slot : candidates) {
        const InvoiceSide::Invoice& invoice = side.invoices[slot];
        const Document& document = m_library.documents.at(invoice.position);
        InvoiceClues clues;
        clues.number = std::binary_search(numbered.begin(), numbered.end(), slot);
        clues.compactNumber = std::binary_search(compactNumbered.begin(), compactNumbered.end(), slot);
        clues.client = clientNamed[invoice.client];
        if (!reasons) {
            if (const std::optional<InvoiceScore> scored = invoiceScore(document, invoice.facts, clues, line))
                result.append(
                    { { { MatchSuggestion::Kind::invoice, document.id }, scored->score, {} }, invoice.position });
        } else if (std::optional<MatchSuggestion> suggestion = scoreInvoice(document, invoice.facts, clues, line)) {
            result.append({ std::move(*suggestion), invoice.position });
        }
    }
    return result;
}
} // namespace Matcher
