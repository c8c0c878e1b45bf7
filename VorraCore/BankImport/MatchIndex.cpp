#include "MatchScoring.h"
#include "Matcher.h"

#include "BankImport/StatementText.h"
#include "Books/DocMath.h"
#include "Money/MoneyMath.h"

#include <QSet>

#include <algorithm>
#include <limits>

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

// The expenses no line is linked to, by day and then by amount in the home currency.
struct Index::ExpenseSide {
    struct Entry {
        qint64 day = 0;
        qint64 home = 0;
        qsizetype position = 0;
    };
    std::vector<Entry> dated; // ascending by day, then amount, then position
    std::vector<qint64> days; // the distinct days of `dated`, ascending
    std::vector<size_t> dayStarts; // where each of `days` starts in `dated`, and the end
    std::vector<Entry> undated; // expenses on days the calendar lacks, ascending by amount

    explicit ExpenseSide(const Library& library)
    {
        QSet<QUuid> linked;
        for (const BankTransaction& line : library.transactions) {
            if (line.expenseID)
                linked.insert(*line.expenseID);
        }
        HomeCurrency home(library);
        dated.reserve(size_t(library.expenses.size()));
        for (qsizetype i = 0; i < library.expenses.size(); ++i) {
            const Expense& expense = library.expenses.at(i);
            if (expense.bankTxnID || linked.contains(expense.id))
                continue;
            const qint64 amount = home.convert(expense.amount, expense.currency, expense.rateMicros);
            if (const std::optional<qint64> day = dayNumber(expense.date))
                dated.push_back({ *day, amount, i });
            else
                undated.push_back({ 0, amount, i });
        }
        const auto byDay = [](const Entry& a, const Entry& b) {
            return std::tie(a.day, a.home, a.position) < std::tie(b.day, b.home, b.position);
        };
        std::sort(dated.begin(), dated.end(), byDay);
        std::sort(undated.begin(), undated.end(), byDay);
        for (size_t i = 0; i < dated.size(); ++i) {
            if (i == 0 || dated[i].day != dated[i - 1].day) {
                days.push_back(dated[i].day);
                dayStarts.push_back(i);
            }
        }
        dayStarts.push_back(dated.size());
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
    };
    StatusIndex status;
    HomeCurrency home;
    std::vector<Invoice> invoices; // in the books' order
    QHash<qsizetype, size_t> byPosition;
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
        bool mayStartAt(QStringView text, qsizetype at) const
        {
            return shortNumber || (at + 1 < text.size() && starts.contains(start(text.sliced(at, 2))));
        }
    };
    Numbers numbers;
    Numbers compactNumbers;
    // The distinct client names (many invoices share a client), and for each significant word the
    // names that hold it.
    size_t clientCount = 0;
    QHash<QString, std::vector<size_t>> clientsByWord;

    explicit InvoiceSide(const Library& library)
        : status(library)
        , home(library)
    {
        QHash<QUuid, qsizetype> clients;
        QHash<QString, size_t> clientGroups;
        for (qsizetype i = library.clients.size() - 1; i >= 0; --i)
            clients.insert(library.clients.at(i).id, i);
        for (qsizetype i = 0; i < library.documents.size(); ++i) {
            const Document& document = library.documents.at(i);
            if (document.kind != DocKind::invoice || document.state != DocState::issued)
                continue;
            QString client;
            if (document.billTo)
                client = document.billTo->name;
            else if (document.clientID && clients.contains(*document.clientID))
                client = library.clients.at(clients.value(*document.clientID)).name;
            auto group = clientGroups.constFind(client);
            if (group == clientGroups.constEnd()) {
                group = clientGroups.insert(client, clientCount);
                for (const QString& word : Matcher::words(client))
                    clientsByWord[word].push_back(clientCount);
                ++clientCount;
            }
            Invoice invoice { i,
                InvoiceFacts(document, home.convert(status.balance(document), document.currency, document.rateMicros),
                    home.convert(DocMath::total(document), document.currency, document.rateMicros), client),
                *group };
            const size_t slot = invoices.size();
            byPosition.insert(i, slot);
            if (invoice.facts.due > 0)
                byBalance.emplace_back(invoice.facts.due, slot);
            byTotal[invoice.facts.total].push_back(slot);
            if (invoice.facts.number) {
                numbers.add(*invoice.facts.number, slot);
                compactNumbers.add(invoice.facts.compactNumber, slot);
            }
            invoices.push_back(std::move(invoice));
        }
        std::sort(byBalance.begin(), byBalance.end());
    }
};

Index::Index(const Library& library)
    : m_library(library)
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

const Index::ExpenseSide& Index::expenseSide() const
{
    if (!m_expenses)
        m_expenses = std::make_unique<ExpenseSide>(m_library);
    return *m_expenses;
}

Index::InvoiceSide& Index::invoiceSide() const
{
    if (!m_invoices)
        m_invoices = std::make_unique<InvoiceSide>(m_library);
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
    const auto slot = side.byPosition.constFind(position);
    if (slot == side.byPosition.constEnd())
        return;
    InvoiceSide::Invoice& invoice = side.invoices[*slot];
    side.removeBalance(invoice.facts.due, *slot);
    invoice.facts.due = side.home.convert(side.status.balance(document), document.currency, document.rateMicros);
    if (invoice.facts.due > 0)
        side.addBalance(invoice.facts.due, *slot);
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
    std::sort(candidates.begin(), candidates.end());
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
