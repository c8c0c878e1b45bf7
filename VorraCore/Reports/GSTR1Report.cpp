// The tables of the GST return of sales for a period.
#include "Reports.h"

#include "HomeMoney.h"
#include "Support/UnseenText.h"
#include "Tax/GSTIN.h"

#include <QHash>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The buyer as the return knows it: the bill-to copy taken on issuing wins, even with an empty tax
// ID, over the client record as it is now.
struct Buyer {
    QString gstin;
    QString name;
};

Buyer buyerOf(const Document& document, const Client* client)
{
    if (document.billTo)
        return { document.billTo->taxID, document.billTo->name };
    if (client)
        return { client->taxID, client->name };
    return {};
}

// A buyer in India, by the bill-to copy taken on issuing, else by the client record.
bool inIndia(const Document& document, const Client* client)
{
    if (document.billTo)
        return !Client::isForeignCountry(document.billTo->country);
    return !client || !client->isForeign();
}

// Registered for the return means a valid GSTIN: a foreign VAT number, a mistyped GSTIN or one
// holding a character no one sees in the B2B or CDNR tables would have the whole return refused.
// The return carries the 15 characters the check approved, however the number was typed. Each tax
// ID is checked once, as a client's ID repeats on all its documents.
class Registrations {
public:
    // The buyer's GSTIN as the return writes it; empty for a buyer who is not registered.
    QString gstinOf(const QString& taxID)
    {
        if (taxID.isEmpty())
            return {};
        const auto known = m_known.constFind(taxID);
        if (known != m_known.cend())
            return *known;
        QString gstin = GSTIN::of(taxID).value_or(QString());
        m_known.insert(taxID, gstin);
        return gstin;
    }

private:
    QHash<QString, QString> m_known;
};

// A zero-rated sale to a foreign client is an export, whoever the buyer is.
bool isExport(const Document& document, const Client* client)
{
    return isZeroRated(document.supply) && client && client->isForeign();
}

// The documents of one kind numbered in the period, void ones counted as cancelled.
GSTR1::Documents documentsLine(const QList<const Document*>& documents)
{
    GSTR1::Documents line;
    QStringList numbers;
    for (const Document* document : documents) {
        line.count += 1;
        if (document->state == DocState::void_)
            line.voided += 1;
        if (document->number)
            numbers.append(UnseenText::withoutUnseen(*document->number));
    }
    // The first and last in plain text order, character by character: INV-10 comes before INV-9.
    // A number is taken as it reads: a character no one sees in it neither moves it nor goes with
    // it into the return.
    const auto [first, last] = std::minmax_element(numbers.cbegin(), numbers.cend());
    if (first != numbers.cend()) {
        line.first = *first;
        line.last = *last;
    }
    return line;
}

// The documents a return takes the buyer of: issued invoices and credit notes.
bool isFiled(const Document& document)
{
    return document.state == DocState::issued
        && (document.kind == DocKind::invoice || document.kind == DocKind::creditNote);
}

// Gathers the rows that are summed over invoices, each under its key, in the order first met.
// The first record of each id, found without a scan per look-up.
template <typename List, typename Record = typename List::value_type>
QHash<QUuid, const Record*> firstByID(const List& records)
{
    QHash<QUuid, const Record*> index;
    index.reserve(records.size());
    for (const Record& record : records)
        if (!index.contains(record.id))
            index.insert(record.id, &record);
    return index;
}

// A code (HSN/SAC code or place of supply) at one rate: what summed rows are kept under.
struct GroupKey {
    QString code;
    qint64 rateBP = 0;

    bool operator==(const GroupKey&) const = default;
};

size_t qHash(const GroupKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.code, key.rateBP);
}

template <typename Row>
struct Summed {
    QList<Row> rows;
    QHash<GroupKey, qsizetype> indexOf;

    Row* find(const GroupKey& key)
    {
        const auto it = indexOf.constFind(key);
        return it == indexOf.cend() ? nullptr : &rows[*it];
    }
    Row& add(const GroupKey& key, Row row)
    {
        indexOf.insert(key, rows.size());
        rows.append(std::move(row));
        return rows.last();
    }
};

// The summary rows every invoice adds to and every credit note takes from, in the order first met.
class HSNSummary {
public:
    explicit HSNSummary(const HomeMoney& home)
        : m_home(home)
    {
    }

    // An invoice's groups are added.
    void add(const Document& invoice, const QList<HSNGroup>& groups)
    {
        for (const HSNGroup& group : groups) {
            HSNGroup& row = rowOf(group);
            // Quantities add up whatever their unit; the row keeps the unit it was made with.
            row.qtyMilli = MoneyMath::saturatingAdd(row.qtyMilli, group.qtyMilli);
            row.taxable = MoneyMath::saturatingAdd(row.taxable, m_home.of(invoice, group.taxable));
            row.tax += m_home.of(invoice, group.tax);
        }
    }

    // A credit note's groups are subtracted: their value and tax always, their quantity only as far
    // as the note gives goods back (see returnedQuantities).
    void subtract(const Document& note, const QList<HSNGroup>& groups, const QHash<GroupKey, qint64>& returned)
    {
        for (const HSNGroup& group : groups) {
            HSNGroup& row = rowOf(group);
            row.qtyMilli = MoneyMath::saturatingSub(row.qtyMilli, returned.value(GroupKey { group.hsn, group.rateBP }));
            row.taxable = MoneyMath::saturatingSub(row.taxable, m_home.of(note, group.taxable));
            row.tax = row.tax - m_home.of(note, group.tax);
        }
    }

    // Services are summed by value alone: the return takes them without a quantity, under "NA".
    QList<HSNGroup> rows() &&
    {
        for (HSNGroup& row : m_rows.rows) {
            if (GSTR1::isService(row.hsn)) {
                row.qtyMilli = 0;
                row.unit = GSTR1::serviceUnit();
            }
        }
        std::stable_sort(m_rows.rows.begin(), m_rows.rows.end(),
            [](const HSNGroup& a, const HSNGroup& b) { return a.hsn != b.hsn ? a.hsn < b.hsn : a.rateBP < b.rateBP; });
        return std::move(m_rows.rows);
    }

private:
    HSNGroup& rowOf(const HSNGroup& group)
    {
        const GroupKey key { group.hsn, group.rateBP };
        if (HSNGroup* row = m_rows.find(key))
            return *row;
        return m_rows.add(key, HSNGroup { group.hsn, group.rateBP, 0, group.unit, 0, {} });
    }

    const HomeMoney& m_home;
    Summed<HSNGroup> m_rows;
};

// The quantities a credit note gives back, by code and rate. A line gives its quantity back when
// the invoice it credits sold a line of that name and code; a line the invoice never had (the one
// line of a note for an amount alone, named for its reason) lowers the value and tax only. A note
// whose invoice is not in the books is taken at its lines' word.
QHash<GroupKey, qint64> returnedQuantities(const Document& note, const Document* invoice)
{
    QHash<GroupKey, qint64> returned;
    for (const Line& line : note.lines) {
        const bool sold = !invoice || std::any_of(invoice->lines.cbegin(), invoice->lines.cend(), [&](const Line& on) {
            return on.name == line.name && on.hsn == line.hsn;
        });
        if (!sold)
            continue;
        qint64& quantity = returned[GroupKey { line.hsn, line.taxBP }];
        quantity = MoneyMath::saturatingAdd(quantity, line.qtyMilli);
    }
    return returned;
}

// The rows of other sales to unregistered buyers, by place of supply and rate, with the credit
// notes against such sales netted in.
class B2CSSummary {
public:
    void add(const QString& pos, qint64 rateBP, qint64 taxable, const TaxSplit& tax)
    {
        GSTR1::B2CS& row = rowOf(pos, rateBP);
        row.taxable = MoneyMath::saturatingAdd(row.taxable, taxable);
        row.tax += tax;
    }
    void subtract(const QString& pos, qint64 rateBP, qint64 taxable, const TaxSplit& tax)
    {
        GSTR1::B2CS& row = rowOf(pos, rateBP);
        row.taxable = MoneyMath::saturatingSub(row.taxable, taxable);
        row.tax = row.tax - tax;
    }

    QList<GSTR1::B2CS> rows() &&
    {
        std::stable_sort(m_rows.rows.begin(), m_rows.rows.end(), [](const GSTR1::B2CS& a, const GSTR1::B2CS& b) {
            return a.pos != b.pos ? a.pos < b.pos : a.rateBP < b.rateBP;
        });
        return std::move(m_rows.rows);
    }

private:
    GSTR1::B2CS& rowOf(const QString& pos, qint64 rateBP)
    {
        const GroupKey key { pos, rateBP };
        if (GSTR1::B2CS* row = m_rows.find(key))
            return *row;
        return m_rows.add(key, GSTR1::B2CS { pos, rateBP, 0, {} });
    }

    Summed<GSTR1::B2CS> m_rows;
};

} // namespace

GSTR1 Reports::gstr1(const Period& period) const
{
    const HomeMoney home(lib);
    GSTR1 result;
    WideSum nilTaxable;
    B2CSSummary b2cs;
    HSNSummary hsn(home);
    Registrations registrations;

    const QHash<QUuid, const Client*> clients = firstByID(lib.clients);
    auto clientOf = [&](const Document& document) -> const Client* {
        return document.clientID ? clients.value(*document.clientID) : nullptr;
    };

    // Every document numbered in the period counts in the documents issued, void ones included:
    // invoices on one line, credit notes on another.
    QList<const Document*> invoices;
    QList<const Document*> creditNotes;
    for (const Document& document : lib.documents) {
        if (document.state == DocState::draft || !period.contains(document.issueDate))
            continue;
        if (document.kind == DocKind::invoice)
            invoices.append(&document);
        else if (document.kind == DocKind::creditNote)
            creditNotes.append(&document);
    }
    result.documents = documentsLine(invoices);
    result.creditNoteDocuments = documentsLine(creditNotes);
    // Most sales are to registered buyers at one rate: room for a row per invoice saves growing
    // a long list again and again over many years of books.
    result.b2b.reserve(invoices.size());

    for (const Document* invoice : std::as_const(invoices)) {
        if (invoice->state != DocState::issued)
            continue;
        const DocTotals totals = DocMath::totals(*invoice);
        const Client* client = clientOf(*invoice);
        const Buyer buyer = buyerOf(*invoice, client);
        const QString pos = invoice->placeOfSupply.value_or(u"96"_s);
        const qint64 value = home.of(*invoice, totals.total);

        hsn.add(*invoice, totals.byHSN);

        if (isExport(*invoice, client)) {
            for (const RateGroup& group : totals.byRate) {
                result.exports.append(GSTR1::Export { invoice->id, invoice->displayNumber(), invoice->issueDate, value,
                    invoice->supply == SupplyType::exportWithIGST, group.rateBP, home.of(*invoice, group.taxable),
                    home.of(*invoice, group.tax.igst) });
            }
            continue;
        }

        const QString gstin = registrations.gstinOf(buyer.gstin);
        const bool registered = !gstin.isEmpty();
        for (const RateGroup& group : totals.byRate) {
            const qint64 taxable = home.of(*invoice, group.taxable);
            if (group.rateBP == 0) {
                nilTaxable.add(taxable);
                continue;
            }
            const TaxSplit tax = home.of(*invoice, group.tax);
            GSTR1::B2B row { invoice->id, gstin, buyer.name, invoice->displayNumber(), invoice->issueDate, value, pos,
                group.rateBP, taxable, tax };
            if (registered)
                result.b2b.append(std::move(row));
            else if (invoice->supply == SupplyType::interState && value > b2clThreshold)
                result.b2cl.append(std::move(row));
            else
                b2cs.add(pos, group.rateBP, taxable, tax);
        }
    }

    // Credit notes: every one reduces the HSN summary. To a registered buyer it is listed in CDNR;
    // to an unregistered one, in CDNUR when it credits a large inter-state sale or an export, and
    // otherwise netted into B2CS (and the nil-rated total) as the sale it credits was summed there.
    QHash<QUuid, const Document*> documents;
    for (const Document& note : lib.documents) {
        if (!isIssuedOf(note, DocKind::creditNote) || !period.contains(note.issueDate))
            continue;
        const DocTotals totals = DocMath::totals(note);
        const Client* client = clientOf(note);
        const QString gstin = registrations.gstinOf(note.billTo ? note.billTo->taxID
                : client                                        ? client->taxID
                                                                : QString());
        const Document* invoice = nullptr;
        if (note.linkedID) {
            if (documents.isEmpty())
                documents = firstByID(lib.documents);
            invoice = documents.value(*note.linkedID);
        }
        hsn.subtract(note, totals.byHSN, returnedQuantities(note, invoice));

        GSTR1::Note row { note.id, note.displayNumber(), note.issueDate, home.of(note, totals.total), gstin,
            note.billTo ? note.billTo->name : QString(), invoice ? invoice->displayNumber() : QString(),
            home.of(note, totals.taxable), home.of(note, totals.tax), QString() };
        if (!gstin.isEmpty()) {
            result.cdnr.append(std::move(row));
            continue;
        }

        // The sale credited decides: the invoice when it is in the books, else the note itself.
        const Document& sale = invoice && invoice->kind == DocKind::invoice ? *invoice : note;
        if (isExport(sale, clientOf(sale))) {
            row.type = sale.supply == SupplyType::exportWithIGST ? u"EXPWP"_s : u"EXPWOP"_s;
            result.cdnur.append(std::move(row));
        } else if (sale.supply == SupplyType::interState
            && home.of(sale, (&sale == &note ? totals : DocMath::totals(sale)).total) > b2clThreshold) {
            row.type = u"B2CL"_s;
            result.cdnur.append(std::move(row));
        } else {
            const QString pos = note.placeOfSupply.value_or(u"96"_s);
            for (const RateGroup& group : totals.byRate) {
                const qint64 taxable = home.of(note, group.taxable);
                if (group.rateBP == 0)
                    nilTaxable.subtract(taxable);
                else
                    b2cs.subtract(pos, group.rateBP, taxable, home.of(note, group.tax));
            }
        }
    }

    result.nilTaxable = nilTaxable.result();
    result.b2cs = std::move(b2cs).rows();
    result.hsn = std::move(hsn).rows();
    return result;
}

namespace {

// Whether the return can take a buyer by the tax ID: none at all (blanks are none), or a valid GSTIN.
bool takenByTheReturn(const QString& taxID)
{
    return GSTIN::clean(taxID).isEmpty() || GSTIN::isValid(taxID);
}

// The buyer's tax ID of a document when the return cannot take it, by `taken` (takenByTheReturn).
template <typename Taken>
std::optional<QString> invalidGSTINOf(const Document& document, const Client* client, Taken taken)
{
    const QString taxID = buyerOf(document, client).gstin;
    if (taxID.isEmpty() || !inIndia(document, client) || taken(taxID))
        return std::nullopt;
    return taxID;
}

} // namespace

std::optional<QString> GSTR1::invalidGSTINOf(const Document& document, const Client* client)
{
    return ::invalidGSTINOf(document, client, takenByTheReturn);
}

QList<GSTR1::InvalidGSTIN> Reports::invalidGSTINs(const Period& period) const
{
    QList<GSTR1::InvalidGSTIN> found;
    QHash<QUuid, const Client*> clients;
    // A client's tax ID repeats on all its documents: each is checked once.
    QHash<QString, bool> taken;
    const auto takenOnce = [&taken](const QString& taxID) {
        const auto known = taken.constFind(taxID);
        return known != taken.cend() ? *known : *taken.insert(taxID, takenByTheReturn(taxID));
    };
    for (const Document& document : lib.documents) {
        if (!isFiled(document) || !period.contains(document.issueDate))
            continue;
        if (clients.isEmpty())
            clients = firstByID(lib.clients);
        const Client* client = document.clientID ? clients.value(*document.clientID) : nullptr;
        if (const std::optional<QString> taxID = ::invalidGSTINOf(document, client, takenOnce)) {
            found.append({ document.id, document.kind, document.displayNumber(), document.issueDate,
                buyerOf(document, client).name, *taxID });
        }
    }
    return found;
}
