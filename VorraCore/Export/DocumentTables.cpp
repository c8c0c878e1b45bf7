// The invoices, invoice lines and payments received tables.
#include "ExportCells.h"
#include "Exporter.h"

#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyMath.h"
#include "Tax/SupplyType.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ExportCells::money;

namespace {

// Each state but draft passes, which is wider than the test in linesCSV, where the state must be
// exactly issued. The day that counts is the issue date.
bool listedAsIssued(const Document& document, const Period& period)
{
    return document.kind != DocKind::estimate && document.state != DocState::draft
        && period.contains(document.issueDate);
}

QString placeOfSupply(const Document& document)
{
    // A known state wins even on a zero-rated supply; the fixed text for abroad is used only when
    // the state cell comes out empty. All other documents without a state get a blank cell.
    const QString state = ExportCells::state(document.placeOfSupply);
    if (!state.isEmpty())
        return state;
    return isZeroRated(document.supply) ? u"96 \u00B7 Outside India"_s : QString();
}

qint64 tdsOf(const Document& document)
{
    // Summed in 128 bits and cut to the 64-bit range once at the end, so no partial sum can
    // overflow and the order of the payments does not matter.
    __int128 sum = 0;
    for (const Payment& payment : document.payments)
        sum += payment.tds;
    return MoneyMath::saturate(sum);
}

} // namespace

namespace Exporter {

// One row for each invoice or credit note issued in the period. Credit notes keep the sign that
// DocMath gives their amounts, so the Type column is what tells the two apart.
CSV invoicesCSV(const Library& library, const Period& period)
{
    const Currency home = library.home();
    CSV csv({ u"Type"_s, u"Number"_s, u"Status"_s, u"Date"_s, u"Due"_s, u"Client"_s, u"Client tax ID"_s,
        u"Place of supply"_s, u"Supply"_s, u"Currency"_s, u"Rate to "_s + home.code, u"Taxable"_s, u"CGST"_s,
        u"SGST/UTGST"_s, u"IGST"_s, u"Other tax"_s, u"Round off"_s, u"Total"_s, u"Paid (incl. TDS)"_s, u"TDS"_s,
        u"Credit notes"_s, u"Balance"_s, u"Taxable ("_s + home.code + u')', u"Total ("_s + home.code + u')' });

    // Pointers are sorted instead of copies of the documents. They stay valid because the library
    // is constant here and its list is not changed.
    QList<const Document*> listed;
    for (const Document& document : library.documents) {
        if (listedAsIssued(document, period))
            listed.append(&document);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Document* a, const Document* b) {
        if (a->issueDate != b->issueDate)
            return a->issueDate < b->issueDate;
        // Numbers compare as text, so on one day "INV-10" comes before "INV-9". A document without
        // a number counts as empty text and comes first on its day.
        return a->number.value_or(QString()) < b->number.value_or(QString());
    });

    // Built once and then asked for every row's status, payments, credits and balance.
    const StatusIndex index(library);
    const QHash<QUuid, QString> clients
        = ExportCells::namesByID(library.clients, [](const Client& client) { return client.name; });
    // Taken once, so that all rows are judged against the same day even if midnight passes during
    // the export.
    const Day today = Day::today();
    ExportCells::Currencies currencies;
    ExportCells::TaxIDs taxIDs(library.business);
    csv.rows.reserve(listed.size());
    for (const Document* document : std::as_const(listed)) {
        const DocTotals totals = DocMath::totals(*document);
        const Currency& currency = currencies.of(document->currency);
        const bool invoice = document->kind == DocKind::invoice;
        // The cells must stay in the order of the header's 24 columns, as add() checks nothing.
        // The name frozen on the document is preferred to the client's present one; the tax ID has
        // no such fallback and is blank without frozen details. Home amounts use the rate stored
        // on the document, not a current one.
        csv.add({ title(document->kind), document->displayNumber(), title(index.status(*document, today)),
            document->issueDate.iso(), document->dueDate.iso(),
            document->billTo ? document->billTo->name : ExportCells::nameOf(clients, document->clientID),
            document->billTo ? taxIDs.of(document->billTo->taxID) : QString(), placeOfSupply(*document),
            title(document->supply), document->currency, MoneyFormat::fxRate(document->rateMicros),
            money(totals.taxable, currency), money(totals.tax.cgst, currency), money(totals.tax.sgst, currency),
            money(totals.tax.igst, currency), money(totals.tax.other, currency), money(totals.roundOff, currency),
            money(totals.total, currency), money(index.paid(*document), currency), money(tdsOf(*document), currency),
            money(invoice ? index.credits(document->id) : 0, currency), money(index.balance(*document), currency),
            money(MoneyMath::convert(totals.taxable, currency, home, document->rateMicros), home),
            money(MoneyMath::convert(totals.total, currency, home, document->rateMicros), home) });
    }
    return csv;
}

// One row per line of each issued invoice or credit note, in stored order with no sorting. No
// column tells the two kinds apart.
CSV linesCSV(const Library& library, const Period& period)
{
    CSV csv({ u"Number"_s, u"Date"_s, u"Item"_s, u"Description"_s, u"HSN/SAC"_s, u"Qty"_s, u"Unit"_s, u"Rate"_s,
        u"Discount %"_s, u"Tax %"_s, u"Taxable"_s, u"Tax"_s, u"Currency"_s });
    ExportCells::Currencies currencies;
    for (const Document& document : library.documents) {
        if (document.kind == DocKind::estimate || document.state != DocState::issued
            || !period.contains(document.issueDate))
            continue;
        const DocTotals totals = DocMath::totals(document);
        const Currency& currency = currencies.of(document.currency);
        const QString number = document.displayNumber();
        const QString date = document.issueDate.iso();
        // The totals hold one entry per line at the same position, and the second bound keeps the
        // lookup in range should that list be shorter.
        for (qsizetype i = 0; i < document.lines.size() && i < totals.lines.size(); ++i) {
            const Line& line = document.lines[i];
            const LineTotals& lineTotals = totals.lines[i];
            csv.add({ number, date, line.name, line.detail, line.hsn, MoneyFormat::quantity(line.qtyMilli), line.unit,
                money(line.priceMinor, currency), MoneyFormat::rate(line.discountBP), MoneyFormat::rate(line.taxBP),
                money(lineTotals.taxable, currency), money(lineTotals.tax.total(), currency), document.currency });
        }
    }
    return csv;
}

// One row per payment on an invoice. The client is only the frozen name, blank when there is none.
CSV paymentsCSV(const Library& library, const Period& period)
{
    const Currency home = library.home();
    ExportCells::Currencies currencies;
    CSV csv({ u"Date"_s, u"Invoice"_s, u"Client"_s, u"Received"_s, u"TDS"_s, u"Method"_s, u"Reference"_s, u"Currency"_s,
        u"Received ("_s + home.code + u')' });
    for (const Document& document : library.documents) {
        if (document.kind != DocKind::invoice)
            continue;
        const Currency& currency = currencies.of(document.currency);
        for (const Payment& payment : document.payments) {
            // The payment's own day decides, not the invoice's: an invoice issued in March and
            // paid in April is listed in April.
            if (!period.contains(payment.date))
                continue;
            // The home amount is converted at the invoice's stored rate and leaves out the TDS,
            // which has a column only in the invoice's currency.
            csv.add({ payment.date.iso(), document.displayNumber(), document.billTo ? document.billTo->name : QString(),
                money(payment.amount, currency), money(payment.tds, currency), title(payment.method), payment.reference,
                document.currency,
                money(MoneyMath::convert(payment.amount, currency, home, document.rateMicros), home) });
        }
    }
    // The first column is the ISO date, so ordering by its text is ordering by day. Payments of
    // the same day stay in document order.
    return csv.sortedByFirstColumn();
}

} // namespace Exporter
