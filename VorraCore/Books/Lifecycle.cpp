/*
 * Makes draft documents, fills them from a client and issues them under a number. newDocument and
 * applyClient set the currency, rate and place of supply, and refreshSupply derives the supply
 * type from these for as long as the document is a draft. issue works on a copy: it runs its
 * checks, settles the supply, takes a free number from the series, and only then writes the
 * document and the advanced counter to the library. A failed check therefore uses up no number.
 */
#include "Lifecycle.h"

#include "Books/BooksError.h"
#include "Books/Numbering.h"
#include "Tax/PlaceOfSupply.h"
#include "Tax/TaxRegime.h"

#include <QTextBoundaryFinder>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr qsizetype kIndianNumberLimit = 16;
constexpr qint64 kEstimateDueDays = 30;

qsizetype index(const QList<Document>& documents, const QUuid& id)
{
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (documents.at(i).id == id)
            return i;
    }
    return -1;
}

// Characters as the reader sees them: a letter with its accents, or a flag, counts once.
qsizetype perceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at 0 and gives -1 once past the end, so an empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool hasAmountLine(const Document& document)
{
    for (const Line& line : document.lines) {
        // Only zero is ruled out: negative amounts count, and lines that cancel each other out
        // still pass.
        if (line.qtyMilli != 0 && line.priceMinor != 0)
            return true;
    }
    return false;
}

// The series given by id (whatever its kind), else the first of the document's kind.
qsizetype seriesIndex(const Library& library, const Document& document)
{
    // An id that matches no series is not an error; the search falls through to the document's
    // kind.
    if (document.seriesID) {
        for (qsizetype i = 0; i < library.series.size(); ++i) {
            if (library.series.at(i).id == *document.seriesID)
                return i;
        }
    }
    for (qsizetype i = 0; i < library.series.size(); ++i) {
        if (library.series.at(i).kind == document.kind)
            return i;
    }
    return -1;
}

bool numberTaken(const Library& library, DocKind kind, const QString& number)
{
    for (const Document& other : library.documents) {
        // A document without a number matches nothing here, so drafts do not block one.
        if (other.kind == kind && other.number == number)
            return true;
    }
    return false;
}

// The numbers a kind already holds, gathered once when the series' own next number is taken: an
// open-addressing table of hashes and document positions. No text is copied and nothing is
// allocated per number, so even books of many thousand documents are gathered within a
// millisecond; equal hashes are settled by comparing the texts.
class TakenNumbers {
public:
    TakenNumbers(const Library& library, DocKind kind)
        : m_documents(library.documents)
    {
        size_t capacity = 16;
        // A power of two lets the mask stand in for a remainder, and at least twice the number of
        // documents leaves empty slots, without which the probing loops would not end. For 100
        // documents the capacity doubles from 16 up to 256.
        while (capacity < size_t(m_documents.size()) * 2)
            capacity *= 2;
        m_slots.assign(capacity, Slot {});
        m_mask = capacity - 1;
        for (qsizetype i = 0; i < m_documents.size(); ++i) {
            const Document& other = m_documents.at(i);
            if (other.kind != kind || !other.number)
                continue;
            const size_t hash = hashOf(*other.number);
            size_t at = hash & m_mask;
            // A slot in use sends the search to the next one, wrapping at the end of the table.
            while (m_slots[at].position >= 0)
                at = (at + 1) & m_mask;
            m_slots[at] = { hash, i };
        }
    }

    bool contains(const QString& number) const
    {
        const size_t hash = hashOf(number);
        // Must probe in the same order as the constructor. An empty slot ends the search, which
        // holds because entries are never removed.
        for (size_t at = hash & m_mask; m_slots[at].position >= 0; at = (at + 1) & m_mask) {
            if (m_slots[at].hash == hash && *m_documents.at(m_slots[at].position).number == number)
                return true;
        }
        return false;
    }

private:
    struct Slot {
        size_t hash = 0;
        qsizetype position = -1; // -1: empty
    };

    // FNV-1a over the UTF-16 units: numbers are short, and this needs no seed or set-up.
    static size_t hashOf(const QString& text)
    {
        quint64 hash = 14695981039346656037ULL;
        for (QChar c : text) {
            hash ^= c.unicode();
            hash *= 1099511628211ULL;
        }
        return size_t(hash);
    }

    const QList<Document>& m_documents;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

struct IssueNumber {
    QString key; // the period key of the series' counter
    qint64 counter = 1;
    QString number;
};

// The series' number for the document's issue date, moved on past every number its kind holds.
IssueNumber nextFreeNumber(const Library& library, const NumberSeries& series, const Document& document)
{
    const qint64 fyStart = library.business.fyStartMonth;
    const Day& day = document.issueDate;
    IssueNumber chosen;
    chosen.key = Numbering::periodKey(series.pattern, day, fyStart);
    // A period without a counter starts at 1. The key comes from the issue date, so that date must
    // be final by now.
    chosen.counter = series.next.value(chosen.key, 1);
    chosen.number = Numbering::format(series.pattern, chosen.counter, day, fyStart);
    // Most numbers are free: one pass of comparisons decides that without gathering the taken ones.
    if (!numberTaken(library, document.kind, chosen.number))
        return chosen;
    const TakenNumbers taken(library, document.kind);
    while (taken.contains(chosen.number)) {
        // A counter at the end of its range cannot move on: refuse rather than wrap.
        if (chosen.counter == std::numeric_limits<qint64>::max())
            throw BooksError::numberTooLong(chosen.number);
        // If the counter stands at 7 and both 7 and 8 are taken, the document gets 8 + 1 = 9.
        ++chosen.counter;
        chosen.number = Numbering::format(series.pattern, chosen.counter, day, fyStart);
    }
    return chosen;
}

} // namespace

Document newDocument(const Library& library, DocKind kind, const std::optional<Client>& client, const Day& on)
{
    qint64 dueDays = library.business.defaultDueDays;
    // An estimate gets its fixed term even when the client has due days of its own; for other
    // kinds the client's days go before the business's default.
    if (kind == DocKind::estimate)
        dueDays = kEstimateDueDays;
    else if (client && client->dueDays)
        dueDays = *client->dueDays;

    Document document(kind, on, on.addingDays(dueDays));
    if (const auto series = library.defaultSeries(kind))
        document.seriesID = series->id;
    document.roundOff = library.business.roundTotals;
    document.terms = library.business.terms;
    document.currency = library.business.homeCurrency;
    // Comes after the defaults, as it replaces the home currency with the client's own.
    if (client)
        applyClient(library, *client, document);
    return document;
}

void applyClient(const Library& library, const Client& client, Document& document)
{
    document.clientID = client.id;
    document.currency = client.currency.isEmpty() ? library.business.homeCurrency : client.currency;
    // 0 stands for no known rate. The draft may keep it, but issue refuses it for any currency
    // other than the home one.
    document.rateMicros = library.rate(document.currency).value_or(0);
    if (client.isForeign())
        document.placeOfSupply.reset();
    else
        document.placeOfSupply
            = PlaceOfSupply::defaultPOS(client.taxID, client.stateCode, library.business.supplierState());
    // Comes last, as it reads the client id and place of supply set above. It looks the client up
    // in the library rather than using the one passed in.
    refreshSupply(library, document);
}

void refreshSupply(const Library& library, Document& document)
{
    // Once issued, a document keeps its supply type even if the client or the business changes
    // later.
    if (document.state != DocState::draft)
        return;
    const std::optional<Client> client = library.client(document.clientID);
    const Business& business = library.business;
    document.supply = PlaceOfSupply::supplyType(business.regime, business.supplierState(), document.placeOfSupply,
        client ? client->country : QStringLiteral("IN"), client ? client->sez : false, document.lut);
}

void upsert(Library& library, const Document& document)
{
    const qsizetype at = index(std::as_const(library.documents), document.id);
    if (at < 0)
        library.documents.append(document);
    else
        library.documents[at] = document;
}

DocTotals totals(const Library&, const Document& document)
{
    return DocMath::totals(document);
}

QString issue(Library& library, const QUuid& id, const std::optional<Day>& on)
{
    // Reads go through a constant view of the same library, so that looking does not copy shared
    // lists.
    const Library& books = library;
    const qsizetype at = index(books.documents, id);
    // An unknown id is reported in the same way as a document that is no longer a draft.
    if (at < 0)
        throw BooksError(BooksError::Kind::notDraft);
    Document document = books.documents.at(at);
    if (document.state != DocState::draft)
        throw BooksError(BooksError::Kind::notDraft);
    const std::optional<Client> client = books.client(document.clientID);
    if (!client)
        throw BooksError(BooksError::Kind::noClient);
    if (!hasAmountLine(document))
        throw BooksError(BooksError::Kind::noLines);
    // Set before the number is chosen, as both the period key and the formatted number follow the
    // issue date.
    if (on)
        document.issueDate = *on;
    const Business& business = books.business;
    if (document.currency != business.homeCurrency && document.rateMicros <= 0)
        throw BooksError::missingRate(document.currency);
    const qsizetype seriesAt = seriesIndex(books, document);
    if (seriesAt < 0)
        throw BooksError(BooksError::Kind::noSeries);
    const NumberSeries& series = books.series.at(seriesAt);

    const std::optional<Document> invoice
        = document.kind == DocKind::creditNote ? books.document(document.linkedID) : std::nullopt;
    // A credit note takes over the supply of the invoice it corrects, so both are taxed alike. The
    // other branch has to run while the state is still draft, or refreshSupply would do nothing.
    if (invoice) {
        document.supply = invoice->supply;
        document.placeOfSupply = invoice->placeOfSupply;
    } else {
        refreshSupply(books, document);
    }

    const IssueNumber chosen = nextFreeNumber(books, series, document);
    // Can only be judged now, as moving the counter on may have made the number longer.
    if (isIndia(business.regime) && perceivedLength(chosen.number) > kIndianNumberLimit)
        throw BooksError::numberTooLong(chosen.number);

    // Every check has passed: write.
    document.seriesID = series.id;
    document.number = chosen.number;
    document.state = DocState::issued;
    // Both parties are stored as they are today, so later edits to the client or the business do
    // not alter the issued document.
    document.billTo = PartySnapshot(*client);
    document.seller = PartySnapshot(
        business.name, business.address, business.taxID, business.supplierState(), business.country, business.email);
    // At the end of the range the counter stays put. The next issue in that period then finds its
    // number taken, and nextFreeNumber refuses.
    const qint64 following = chosen.counter == std::numeric_limits<qint64>::max() ? chosen.counter : chosen.counter + 1;
    // Stored under the period of the chosen number, so other periods keep their counters. `series`
    // is not read after this point, as opening the list for writing may move its records.
    library.series[seriesAt].next.insert(chosen.key, following);
    library.documents[at] = std::move(document);
    return chosen.number;
}
