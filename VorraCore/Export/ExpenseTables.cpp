// The expenses and clients tables.
#include "ExportCells.h"
#include "Exporter.h"

#include "Money/MoneyMath.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ExportCells::money;

namespace {

// Names the receipts of an expense, joined by "; ". An entry in receiptNames wins even when its
// list is empty, which gives a blank cell; only an expense with no entry falls back to the
// original names of its attachments.
QString receiptsCell(const Expense& expense, const Exporter::ReceiptNames& receiptNames)
{
    if (const auto copied = receiptNames.constFind(expense.id); copied != receiptNames.cend())
        return copied->join(u"; "_s);
    QStringList names;
    names.reserve(expense.attachments.size());
    for (const Attachment& attachment : expense.attachments)
        names.append(attachment.originalName);
    return names.join(u"; "_s);
}

} // namespace

namespace Exporter {

// One row per expense dated in the period. Everything a row has to look up in other lists is
// gathered into hashes first, so the row loop does not search the library again.
CSV expensesCSV(const Library& library, const Period& period, const ReceiptNames& receiptNames)
{
    const Currency home = library.home();
    CSV csv({ u"Date"_s, u"Vendor"_s, u"Vendor tax ID"_s, u"Category"_s, u"Project"_s, u"Client"_s, u"Method"_s,
        u"Billable"_s, u"Re-billed on"_s, u"Currency"_s, u"Amount"_s, u"Tax"_s, u"CGST"_s, u"SGST"_s, u"IGST"_s,
        u"Other tax"_s, u"Tax claimed"_s, u"Rate to "_s + home.code, u"Amount ("_s + home.code + u')',
        u"Cost ("_s + home.code + u')', u"Distance"_s, u"Notes"_s, u"Receipts"_s });

    QList<const Expense*> listed;
    for (const Expense& expense : library.expenses) {
        if (period.contains(expense.date))
            listed.append(&expense);
    }
    // Only the day is compared, and the stable sort keeps expenses of one day in their stored
    // order.
    std::stable_sort(
        listed.begin(), listed.end(), [](const Expense* a, const Expense* b) { return a->date < b->date; });

    using ExportCells::nameOf;
    using ExportCells::namesByID;
    // Generic because categories, projects and clients are different types that share only the
    // name member this reads.
    const auto name = [](const auto& record) { return record.name; };
    const QHash<QUuid, QString> categories = namesByID(library.categories, name);
    const QHash<QUuid, QString> projects = namesByID(library.projects, name);
    const QHash<QUuid, QString> clients = namesByID(library.clients, name);
    // Only the documents expenses were re-billed on are looked up.
    QSet<QUuid> rebilledOn;
    // The ids are collected before the documents are walked, so one pass over the documents is
    // enough and display numbers are made only for those some listed expense points to.
    for (const Expense* expense : std::as_const(listed)) {
        if (expense->rebilledInvoiceID)
            rebilledOn.insert(*expense->rebilledInvoiceID);
    }
    QHash<QUuid, QString> invoices;
    for (const Document& document : library.documents) {
        // QHash::insert would replace an earlier entry, so the second test makes the first
        // document win should two share an id.
        if (rebilledOn.contains(document.id) && !invoices.contains(document.id))
            invoices.insert(document.id, document.displayNumber());
    }

    ExportCells::Currencies currencies;
    ExportCells::TaxIDs taxIDs(library.business);
    csv.rows.reserve(listed.size());
    for (const Expense* expense : std::as_const(listed)) {
        const Currency& currency = currencies.of(expense->currency);
        // Converts at the rate stored on this expense. It refers to the currency and expense of
        // the current turn of the loop and must not outlive it.
        const auto inHome = [&](qint64 amount) {
            return money(MoneyMath::convert(amount, currency, home, expense->rateMicros), home);
        };
        // Expenses of other kinds get a blank cell, so that they do not look like trips of zero
        // length.
        const QString distance = expense->kind == ExpenseKind::mileage
            ? MoneyFormat::quantity(expense->distanceMilli) + u' ' + library.business.distanceUnit
            : QString();
        // The order must match the header's 23 columns, and a column added to one has to be added
        // to the other at the same place. The home cost is converted from cost() directly, not
        // worked out from the converted amount. Notes may hold commas or line breaks, since
        // quoting is left to the CSV when it is written.
        csv.add({ expense->date.iso(), expense->vendor, taxIDs.of(expense->vendorTaxID),
            nameOf(categories, expense->categoryID), nameOf(projects, expense->projectID),
            nameOf(clients, expense->clientID), title(expense->method), ExportCells::flag(expense->billable),
            nameOf(invoices, expense->rebilledInvoiceID), expense->currency, money(expense->amount, currency),
            money(expense->tax, currency), money(expense->taxSplit.cgst, currency),
            money(expense->taxSplit.sgst, currency), money(expense->taxSplit.igst, currency),
            money(expense->taxSplit.other, currency), ExportCells::flag(expense->claimTax),
            MoneyFormat::fxRate(expense->rateMicros), inHome(expense->amount), inHome(expense->cost()), distance,
            expense->notes, receiptsCell(*expense, receiptNames) });
    }
    return csv;
}

// Lists all clients by name, with no period and no filter.
CSV clientsCSV(const Library& library)
{
    CSV csv({ u"Name"_s, u"Contact"_s, u"Email"_s, u"Phone"_s, u"Address"_s, u"State"_s, u"Country"_s, u"Tax ID"_s,
        u"SEZ"_s, u"Currency"_s });

    // A fixed English collation, so the order is the same whatever the machine's language.
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Names that differ only in case compare as equal, and the stable sort below then leaves them
    // in their stored order.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorting pointers leaves the library's own order alone and copies no client.
    QList<const Client*> sorted;
    sorted.reserve(library.clients.size());
    for (const Client& client : library.clients)
        sorted.append(&client);
    std::stable_sort(sorted.begin(), sorted.end(),
        [&collator](const Client* a, const Client* b) { return collator.compare(a->name, b->name) < 0; });

    ExportCells::TaxIDs taxIDs(library.business);
    csv.rows.reserve(sorted.size());
    for (const Client* client : std::as_const(sorted)) {
        // Ten cells in the header's order. Address text goes in as stored, and any line breaks in
        // it are quoted on writing.
        csv.add({ client->name, client->contact, client->email, client->phone, client->address,
            ExportCells::state(client->stateCode), client->country, taxIDs.of(client->taxID),
            ExportCells::flag(client->sez), client->currency });
    }
    return csv;
}

} // namespace Exporter
