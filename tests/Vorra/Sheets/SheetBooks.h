#pragma once

#include "Models/Library.h"
#include "Money/Day.h"

// Small books for the sheets' tests: a GST-registered business in Maharashtra, one client in the
// same state with an e-mail address, and issued invoices made to measure.
namespace SheetBooks {

inline Library indian()
{
    Library lib;
    lib.business.name = QStringLiteral("Lotus Studio");
    lib.business.regime = TaxRegime::gstIndia;
    lib.business.taxID = QStringLiteral("27AAPFU0939F1ZV");
    lib.business.stateCode = QStringLiteral("27");
    lib.onboarded = true;
    Client client(QStringLiteral("Monsoon Media"));
    client.email = QStringLiteral("accounts@monsoon.example");
    client.stateCode = QStringLiteral("27");
    lib.clients.append(client);
    return lib;
}

inline const Client& client(const Library& lib)
{
    return lib.clients.first();
}

// An issued invoice of one line (quantity 1 at `price`, 18 % tax), appended to the books.
inline Document& addInvoice(Library& lib, qint64 price, const QString& number, const Day& issued = Day(2025, 6, 1),
    const QString& currency = QStringLiteral("INR"))
{
    Document invoice(DocKind::invoice, issued, issued.addingDays(15));
    invoice.state = DocState::issued;
    invoice.number = number;
    invoice.clientID = lib.clients.first().id;
    invoice.currency = currency;
    invoice.supply = currency == QStringLiteral("INR") ? SupplyType::intraState : SupplyType::exportLUT;
    invoice.roundOff = false;
    invoice.lines.append(
        Line(QStringLiteral("Brand identity"), 1000, price, currency == QStringLiteral("INR") ? 1800 : 0));
    lib.documents.append(invoice);
    return lib.documents.last();
}

// An expense on a day with a number of receipt files.
inline Expense expenseWithFiles(const Day& day, int files)
{
    Expense e(day);
    for (int i = 0; i < files; ++i)
        e.attachments.append(Attachment(QStringLiteral("Receipts/r.pdf"), QStringLiteral("r.pdf")));
    return e;
}

} // namespace SheetBooks
