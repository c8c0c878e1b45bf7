/*
 * Builds one fixed set of books for the export tests, with helpers for making ids, documents and
 * readable rows. The library is returned by value, so a test can change its own copy freely. Tests
 * reach records by position and by id and compare exact amounts, so reordering a list or changing
 * a figure here alters the rows they must expect. Several records lie just outside the financial
 * year or differ from a listed one in a single respect, to show which rule keeps them out.
 */
#pragma once

#include "Models/Library.h"
#include "Reports/Period.h"

#include "Export/CSV.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <ostream>

// Readable failures: texts print as themselves.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Small books for the export tests: a Karnataka business in its 2025-26 year, one Indian client
// with a buyer snapshot and one US client without, invoices in both currencies, a void invoice and
// its payment, a credit note, a draft and an estimate that must not show, expenses in two
// currencies, a mileage trip, and records outside the year.
namespace ExportTest {

using namespace Qt::Literals::StringLiterals;

// Gives the same id on each run, so tests can name a record by number. The number fills the last
// two bytes: 301 becomes 1 and 45. Distinct ids need numbers from 0 to 65535, as higher bits are
// cut off. The fixed 0x4000 and 0x80 give the form of a version 4 UUID.
inline QUuid id(int number)
{
    return QUuid(0, 0, 0x4000, 0x80, 0, 0, 0, 0, 0, uchar(number >> 8), uchar(number));
}

// The rows of a table's text, CR LF removed, for readable failures.
inline QStringList lines(const CSV& csv)
{
    // A text that ends in CR LF leaves an empty last entry after the split, which is checked and
    // taken off below. A bare line feed inside a cell does not split the row.
    QStringList result = csv.text().split(u"\r\n"_s);
    EXPECT_EQ(result.takeLast(), QString()); // every line ends in CR LF
    return result;
}

// 31 March 2025 is the day before it begins, which the invoice INV/1 makes use of.
inline const Period kYear { { 2025, 4, 1 }, { 2026, 3, 31 } };

inline Document document(
    int number, DocKind kind, DocState state, const QString& text, const Day& issued, const Day& due, QList<Line> lines)
{
    Document document(kind, issued, due);
    document.id = id(number);
    document.state = state;
    // An empty text leaves the number unset, which is not the same as a number that is empty.
    if (!text.isEmpty())
        document.number = text;
    document.lines = std::move(lines);
    return document;
}

inline const FinancialYear kFY { 2025, 4 };

// Figures are scaled whole numbers: money in hundredths, quantities and distances in thousandths,
// tax and discount in hundredths of a percent, exchange rates in millionths. So a line with 1000,
// 100050 and 1800 is a quantity of 1 at 1000.50 with 18% tax.
inline Library books()
{
    Library library;
    library.business.name = u"Copper Kettle Traders"_s;
    library.business.stateCode = u"29"_s;
    library.business.taxID = u"29AAACC1234F1Z5"_s;
    library.categories
        = { Category(u"Office"_s, u"tray"_s, u"336699"_s, true), Category(u"Travel"_s, u"car"_s, u"993366"_s, true) };
    library.categories[0].id = id(301);
    library.categories[1].id = id(302);
    library.projects = { Project(u"Rebrand"_s) };
    library.projects[0].id = id(401);

    Client nandi(u"Nandi Foods"_s);
    nandi.id = id(1);
    nandi.stateCode = u"29"_s;
    nandi.taxID = u"29ABCDE1234F1ZW"_s;
    nandi.email = u"accounts@nandi.example"_s;
    nandi.address = u"4 Lake View\nMysuru"_s;
    Client acme(u"Acme, Inc."_s);
    acme.id = id(2);
    acme.country = u"US"_s;
    acme.currency = u"USD"_s;
    acme.taxID = u"EIN 12-3456789"_s;
    library.clients = { nandi, acme };

    Line design(u"Design"_s, 1000, 100050, 1800);
    design.detail = u"Logo, two rounds"_s;
    design.hsn = u"998391"_s;
    design.unit = u"job"_s;
    Document inv2
        = document(101, DocKind::invoice, DocState::issued, u"INV/2"_s, { 2025, 4, 10 }, { 2025, 4, 25 }, { design });
    inv2.clientID = nandi.id;
    // Takes the details the client has at this point, so the client must be filled in first.
    // INV/10 below has no such details, and the invoice table looks its client up in the list
    // instead.
    inv2.billTo = PartySnapshot(nandi);
    inv2.placeOfSupply = u"29"_s;
    Payment part({ 2025, 5, 1 }, 50000, 2000, PaymentMethod::bank);
    part.reference = u"UTR 881"_s;
    inv2.payments = { part };

    Line hours(u"Consulting"_s, 2500, 4000, 0);
    hours.unit = u"hrs"_s;
    hours.discountBP = 1250;
    Document inv10
        = document(102, DocKind::invoice, DocState::issued, u"INV/10"_s, { 2025, 4, 10 }, { 2025, 7, 10 }, { hours });
    inv10.clientID = acme.id;
    inv10.supply = SupplyType::exportLUT;
    inv10.currency = u"USD"_s;
    inv10.rateMicros = 83'250'000;
    inv10.roundOff = false;
    inv10.payments = { Payment({ 2025, 5, 1 }, 5000, 0, PaymentMethod::card) };

    Document voided = document(103, DocKind::invoice, DocState::void_, u"INV/3"_s, { 2025, 5, 2 }, { 2025, 5, 17 },
        { Line(u"Print run"_s, 1000, 20000, 1800) });
    voided.billTo = PartySnapshot(nandi);
    // Given without a leading zero; the invoice table shows it as 09.
    voided.placeOfSupply = u"9"_s;
    voided.payments = { Payment({ 2025, 5, 3 }, 1000, 0, PaymentMethod::upi) };

    Document credit = document(104, DocKind::creditNote, DocState::issued, u"CN/1"_s, { 2025, 5, 5 }, { 2025, 5, 5 },
        { Line(u"Design"_s, 1000, 10000, 1800) });
    credit.billTo = PartySnapshot(nandi);
    credit.placeOfSupply = u"29"_s;
    // This link is what takes the note's 118.00 off the balance of INV/2.
    credit.linkedID = inv2.id;

    // Dated inside the year, so that its state alone keeps it out. The estimate below is likewise
    // kept out by its kind, along with its payment.
    Document draft = document(105, DocKind::invoice, DocState::draft, QString(), { 2025, 4, 11 }, { 2025, 4, 26 },
        { Line(u"Draft work"_s, 1000, 5000, 1800) });
    Document estimate = document(106, DocKind::estimate, DocState::issued, u"EST/1"_s, { 2025, 4, 12 }, { 2025, 5, 12 },
        { Line(u"Quote"_s, 1000, 7000, 1800) });
    estimate.payments = { Payment({ 2025, 4, 13 }, 100, 0, PaymentMethod::cash) };

    // Issued a day before the year but paid inside it: absent from the invoice table, present in
    // the payment table.
    Document march = document(107, DocKind::invoice, DocState::issued, u"INV/1"_s, { 2025, 3, 31 }, { 2025, 4, 15 },
        { Line(u"Next year"_s, 1000, 3000, 0) });
    march.payments = { Payment({ 2025, 4, 2 }, 3000, 0, PaymentMethod::cheque) };
    // The order counts: tests pick documents by index, and the line table lists them in this
    // order.
    library.documents = { inv2, inv10, voided, credit, draft, estimate, march };

    Expense paper({ 2025, 4, 20 });
    paper.id = id(201);
    paper.vendor = u"Paper & Co."_s;
    paper.vendorTaxID = u"29AAPCP1111K1Z2"_s;
    paper.amount = 123450;
    paper.tax = 18831;
    // In the order CGST, SGST, IGST, other tax. The parts add up to the tax: 9415 + 9416 = 18831.
    paper.taxSplit = { 9415, 9416, 0, 0 };
    paper.categoryID = id(301);
    paper.projectID = id(401);
    paper.method = PaymentMethod::card;
    paper.attachments = { Attachment(u"Receipts/2025-04/2025-04-20-paper-co.pdf"_s, u"scan.pdf"_s),
        Attachment(u"Receipts/2025-04/2025-04-20-paper-co.jpg"_s, u"photo.JPG"_s) };

    Expense trip({ 2025, 4, 5 });
    trip.id = id(202);
    trip.kind = ExpenseKind::mileage;
    trip.vendor = u"Trip to Mysuru"_s;
    trip.distanceMilli = 12500;
    trip.mileageRateMinor = 1000;
    // 12.5 km at 10.00 each is 125.00. The amount is set by hand here and must be kept in step
    // with the distance and rate above.
    trip.amount = 12500;
    trip.claimTax = false;
    trip.categoryID = id(302);
    trip.clientID = nandi.id;
    trip.notes = u"Client visit, Mysuru"_s;

    Expense hosting({ 2025, 4, 20 });
    hosting.id = id(203);
    hosting.vendor = u"=cmd|hosting"_s;
    hosting.currency = u"USD"_s;
    hosting.rateMicros = 83'000'000;
    hosting.amount = 2000;
    hosting.tax = 305;
    hosting.taxSplit = { 0, 0, 0, 305 };
    hosting.claimTax = false;
    hosting.categoryID = id(399); // a category that no longer exists
    hosting.clientID = acme.id;
    hosting.billable = true;
    hosting.rebilledInvoiceID = inv2.id;
    hosting.method = PaymentMethod::other;

    Expense old({ 2025, 3, 1 });
    old.id = id(204);
    old.vendor = u"Last year"_s;
    old.amount = 999;
    library.expenses = { paper, trip, hosting, old };
    return library;
}

} // namespace ExportTest
