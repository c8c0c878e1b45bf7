// The tables of the GST return of sales for a period.
#include "Reports.h"

#include "HomeMoney.h"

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

GSTR1::Documents documentsLine(const QList<const Document*>& invoices)
{
    GSTR1::Documents line;
    QStringList numbers;
    for (const Document* invoice : invoices) {
        line.count += 1;
        if (invoice->state == DocState::void_)
            line.voided += 1;
        if (invoice->number)
            numbers.append(*invoice->number);
    }
    // The first and last in plain text order, character by character: INV-10 comes before INV-9.
    const auto [first, last] = std::minmax_element(numbers.cbegin(), numbers.cend());
    if (first != numbers.cend()) {
        line.first = *first;
        line.last = *last;
    }
    return line;
}

// Gathers the rows that are summed over invoices, each under its key, in the order first met.
// The first record of each id, found without a scan per look-up.
template <typename Record>
QHash<QUuid, const Record*> firstByID(const QList<Record>& records)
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

} // namespace

GSTR1 Reports::gstr1(const Period& period) const
{
    const HomeMoney home(lib);
    GSTR1 result;
    WideSum nilTaxable;
    Summed<GSTR1::B2CS> b2cs;
    Summed<HSNGroup> hsn;

    const QHash<QUuid, const Client*> clients = firstByID(lib.clients);
    auto clientOf = [&](const Document& document) -> const Client* {
        return document.clientID ? clients.value(*document.clientID) : nullptr;
    };

    QList<const Document*> invoices;
    for (const Document& document : lib.documents) {
        if (document.kind == DocKind::invoice && document.state != DocState::draft
            && period.contains(document.issueDate))
            invoices.append(&document);
    }
    result.documents = documentsLine(invoices);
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

        for (const HSNGroup& group : totals.byHSN) {
            const GroupKey key { group.hsn, group.rateBP };
            HSNGroup* row = hsn.find(key);
            if (!row)
                row = &hsn.add(key, HSNGroup { group.hsn, group.rateBP, 0, group.unit, 0, {} });
            // Quantities add up whatever their unit; the row keeps the unit it was made with.
            row->qtyMilli = MoneyMath::saturatingAdd(row->qtyMilli, group.qtyMilli);
            row->taxable = MoneyMath::saturatingAdd(row->taxable, home.of(*invoice, group.taxable));
            row->tax += home.of(*invoice, group.tax);
        }

        if (isZeroRated(invoice->supply) && client && client->isForeign()) {
            for (const RateGroup& group : totals.byRate) {
                result.exports.append(GSTR1::Export { invoice->id, invoice->displayNumber(), invoice->issueDate, value,
                    invoice->supply == SupplyType::exportWithIGST, group.rateBP, home.of(*invoice, group.taxable),
                    home.of(*invoice, group.tax.igst) });
            }
            continue;
        }

        for (const RateGroup& group : totals.byRate) {
            const qint64 taxable = home.of(*invoice, group.taxable);
            if (group.rateBP == 0) {
                nilTaxable.add(taxable);
                continue;
            }
            const TaxSplit tax = home.of(*invoice, group.tax);
            GSTR1::B2B row { invoice->id, buyer.gstin, buyer.name, invoice->displayNumber(), invoice->issueDate, value,
                pos, group.rateBP, taxable, tax };
            if (!buyer.gstin.isEmpty()) {
                result.b2b.append(std::move(row));
            } else if (invoice->supply == SupplyType::interState && value > b2clThreshold) {
                result.b2cl.append(std::move(row));
            } else {
                const GroupKey key { pos, group.rateBP };
                GSTR1::B2CS* summed = b2cs.find(key);
                if (!summed)
                    summed = &b2cs.add(key, GSTR1::B2CS { pos, group.rateBP, 0, {} });
                summed->taxable = MoneyMath::saturatingAdd(summed->taxable, taxable);
                summed->tax += tax;
            }
        }
    }

    // Credit notes stand only in their own tables and reduce no other figure.
    QHash<QUuid, const Document*> documents;
    for (const Document& note : lib.documents) {
        if (!isIssuedOf(note, DocKind::creditNote) || !period.contains(note.issueDate))
            continue;
        const DocTotals totals = DocMath::totals(note);
        const Client* client = clientOf(note);
        const QString gstin = note.billTo ? note.billTo->taxID : client ? client->taxID : QString();
        QString against;
        if (note.linkedID) {
            if (documents.isEmpty())
                documents = firstByID(lib.documents);
            if (const Document* invoice = documents.value(*note.linkedID))
                against = invoice->displayNumber();
        }
        GSTR1::Note row { note.id, note.displayNumber(), note.issueDate, gstin,
            note.billTo ? note.billTo->name : QString(), against, home.of(note, totals.taxable),
            home.of(note, totals.tax) };
        (gstin.isEmpty() ? result.cdnur : result.cdnr).append(row);
    }

    result.nilTaxable = nilTaxable.result();
    result.b2cs = std::move(b2cs.rows);
    std::stable_sort(result.b2cs.begin(), result.b2cs.end(), [](const GSTR1::B2CS& a, const GSTR1::B2CS& b) {
        return a.pos != b.pos ? a.pos < b.pos : a.rateBP < b.rateBP;
    });
    result.hsn = std::move(hsn.rows);
    std::stable_sort(result.hsn.begin(), result.hsn.end(),
        [](const HSNGroup& a, const HSNGroup& b) { return a.hsn != b.hsn ? a.hsn < b.hsn : a.rateBP < b.rateBP; });
    return result;
}
