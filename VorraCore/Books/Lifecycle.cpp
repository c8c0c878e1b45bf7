#include "Lifecycle.h"

#include "Books/BooksError.h"
#include "Books/Numbering.h"
#include "Tax/PlaceOfSupply.h"
#include "Tax/TaxRegime.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <limits>
#include <utility>

namespace {

constexpr qsizetype kIndianNumberLimit = 16;
constexpr qint64 kEstimateDueDays = 30;

qsizetype index(const RecordList<Document>& documents, const QUuid& id)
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
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool hasAmountLine(const Document& document)
{
    for (const Line& line : document.lines) {
        if (line.qtyMilli != 0 && line.priceMinor != 0)
            return true;
    }
    return false;
}

// The series given by id (whatever its kind), else the first of the document's kind.
qsizetype seriesIndex(const Library& library, const Document& document)
{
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
        if (other.kind == kind && other.number == number)
            return true;
    }
    return false;
}

QSet<QString> takenNumbers(const Library& library, DocKind kind)
{
    QSet<QString> taken;
    for (const Document& other : library.documents) {
        if (other.kind == kind && other.number)
            taken.insert(*other.number);
    }
    return taken;
}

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
    chosen.counter = series.next.value(chosen.key, 1);
    chosen.number = Numbering::format(series.pattern, chosen.counter, day, fyStart);
    // Most numbers are free: one pass of comparisons decides that without building the set.
    if (!numberTaken(library, document.kind, chosen.number))
        return chosen;
    const QSet<QString> taken = takenNumbers(library, document.kind);
    while (taken.contains(chosen.number)) {
        // A counter at the end of its range cannot move on: refuse rather than wrap.
        if (chosen.counter == std::numeric_limits<qint64>::max())
            throw BooksError::numberTooLong(chosen.number);
        ++chosen.counter;
        chosen.number = Numbering::format(series.pattern, chosen.counter, day, fyStart);
    }
    return chosen;
}

} // namespace

Document newDocument(const Library& library, DocKind kind, const std::optional<Client>& client, const Day& on)
{
    qint64 dueDays = library.business.defaultDueDays;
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
    if (client)
        applyClient(library, *client, document);
    return document;
}

void applyClient(const Library& library, const Client& client, Document& document)
{
    document.clientID = client.id;
    document.currency = client.currency.isEmpty() ? library.business.homeCurrency : client.currency;
    document.rateMicros = library.rate(document.currency).value_or(0);
    if (client.isForeign())
        document.placeOfSupply.reset();
    else
        document.placeOfSupply
            = PlaceOfSupply::defaultPOS(client.taxID, client.stateCode, library.business.supplierState());
    refreshSupply(library, document);
}

void refreshSupply(const Library& library, Document& document)
{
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
    const Library& books = library;
    const qsizetype at = index(books.documents, id);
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
    if (invoice) {
        document.supply = invoice->supply;
        document.placeOfSupply = invoice->placeOfSupply;
    } else {
        refreshSupply(books, document);
    }

    const IssueNumber chosen = nextFreeNumber(books, series, document);
    if (isIndia(business.regime) && perceivedLength(chosen.number) > kIndianNumberLimit)
        throw BooksError::numberTooLong(chosen.number);

    // Every check has passed: write.
    document.seriesID = series.id;
    document.number = chosen.number;
    document.state = DocState::issued;
    document.billTo = PartySnapshot(*client);
    document.seller = PartySnapshot(
        business.name, business.address, business.taxID, business.supplierState(), business.country, business.email);
    const qint64 following = chosen.counter == std::numeric_limits<qint64>::max() ? chosen.counter : chosen.counter + 1;
    library.series[seriesAt].next.insert(chosen.key, following);
    library.documents[at] = std::move(document);
    return chosen.number;
}
