#pragma once

#include "Models/Library.h"
#include "Reports/Reports.h"
#include "support/BooksBuilder.h"

#include <gtest/gtest.h>

#include <QString>

// Small books for the report tests: a Karnataka business keeping its books in rupees, documents
// stored as they are (no rounding unless asked), each built in one call.
namespace ReportsTest {

using namespace Qt::Literals::StringLiterals;

inline const QString kBusinessGSTIN = u"29AAGCK1234M1Z5"_s;

inline const Period kJune = Period::month({ 2024, 6, 1 });

inline Library books()
{
    return BooksBuilder().taxID(kBusinessGSTIN).build();
}

inline Client& addClient(
    Library& library, const QString& name, const QString& taxID = {}, const QString& country = u"IN"_s)
{
    Client client(name);
    client.taxID = taxID;
    client.country = country;
    library.clients.append(client);
    return library.clients.last();
}

// A line of `qty` thousandths at a price, taxed at the rate.
inline Line line(qint64 priceMinor, qint64 taxBP, qint64 qtyMilli = 1000, const QString& hsn = u"998314"_s,
    const QString& unit = u"nos"_s)
{
    Line result(u"Design work"_s, qtyMilli, priceMinor, taxBP);
    result.hsn = hsn;
    result.unit = unit;
    return result;
}

struct NewDoc {
    DocKind kind = DocKind::invoice;
    DocState state = DocState::issued;
    Day issued { 2024, 6, 10 };
    Day due { 2024, 6, 25 };
    QList<Line> lines;
    SupplyType supply = SupplyType::intraState;
    std::optional<QUuid> clientID;
    std::optional<QString> number;
    std::optional<QString> placeOfSupply = u"29"_s;
    QString currency = u"INR"_s;
    qint64 rateMicros = 1'000'000;
    QList<Payment> payments;
    std::optional<QUuid> linkedID;
    bool snapshot = true; // take the bill-to copy from the client, as issuing does
};

inline Document& addDoc(Library& library, const NewDoc& wanted)
{
    Document document(wanted.kind, wanted.issued, wanted.due);
    document.state = wanted.state;
    document.lines = wanted.lines;
    document.supply = wanted.supply;
    document.clientID = wanted.clientID;
    document.number = wanted.number;
    document.placeOfSupply = wanted.placeOfSupply;
    document.currency = wanted.currency;
    document.rateMicros = wanted.rateMicros;
    document.payments = wanted.payments;
    document.linkedID = wanted.linkedID;
    document.roundOff = false;
    if (wanted.snapshot) {
        if (const std::optional<Client> client = library.client(wanted.clientID))
            document.billTo = PartySnapshot(*client);
    }
    library.documents.append(document);
    return library.documents.last();
}

inline Payment paid(const Day& day, qint64 amount, qint64 tds = 0)
{
    return Payment(day, amount, tds, PaymentMethod::bank);
}

inline Expense& addExpense(Library& library, const Day& day, qint64 amount, qint64 tax = 0, bool claimTax = true)
{
    Expense expense(day);
    expense.vendor = u"Vendor"_s;
    expense.amount = amount;
    expense.tax = tax;
    expense.claimTax = claimTax;
    library.expenses.append(expense);
    return library.expenses.last();
}

// June 2025 under the regime: a payment of 11,800.00 on a 10,000.00 + 18 % invoice, another invoice
// of 5,000.00 billed and unpaid, and two expenses with claimable tax (and one of May).
inline Library june2025Books(TaxRegime regime)
{
    Library lib = books();
    lib.business.regime = regime;
    const QUuid client = addClient(lib, u"Acme"_s, {}).id;
    addDoc(lib,
        { .issued = { 2025, 6, 2 },
            .due = { 2025, 6, 20 },
            .lines = { line(1000000, 1800) },
            .clientID = client,
            .number = u"INV-1"_s,
            .payments = { paid({ 2025, 6, 10 }, 1180000) } });
    addDoc(lib,
        { .issued = { 2025, 6, 5 },
            .due = { 2025, 7, 5 },
            .lines = { line(500000, 1800) },
            .clientID = client,
            .number = u"INV-2"_s });
    addExpense(lib, { 2025, 6, 3 }, 118000, 18000);
    addExpense(lib, { 2025, 6, 4 }, 59000, 9000);
    addExpense(lib, { 2025, 5, 30 }, 10000);
    return lib;
}

inline Reports reports(const Library& library, const Day& today = { 2025, 6, 15 })
{
    return Reports(library, today);
}

inline Period fy2024()
{
    return Period::fy({ 2024, 4 });
}

} // namespace ReportsTest
