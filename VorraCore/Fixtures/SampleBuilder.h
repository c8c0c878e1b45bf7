#pragma once

#include "Models/Library.h"
#include "Money/Day.h"

#include <QString>
#include <QUuid>
#include <optional>

// The steps of Fixtures::demoLibrary after the identities, each changing the library under
// construction in place. Only the sample books use them.
namespace Fixtures::SampleBuilder {

// The GSTIN of the coworking space billed every month (state 27).
QString deskwarrenGSTIN();

// The identifier of the first category of that exact name.
std::optional<QUuid> categoryID(const Library& library, const QString& name);

// What a sample expense is made of; everything not given keeps the value of a new expense.
struct ExpenseArgs {
    qint64 daysAgo = 0;
    QString vendor;
    qint64 amount = 0; // minor units of `currency`, tax included
    qint64 tax = 0;
    QString category;
    PaymentMethod method = PaymentMethod::upi;
    QString gstin;
    QString currency = QStringLiteral("INR");
    qint64 rate = 1'000'000;
    std::optional<QUuid> billTo; // the client to bill
    QString notes;
    std::optional<QUuid> project;
};

// A new expense dated `daysAgo` before today, with its category, claim flag and tax split worked out
// from the library's categories and business. It is not stored.
Expense expense(const Library& library, const Day& today, const ExpenseArgs& args);

// The invoices with their payments, the credit note, the void invoice and the estimates, made
// through the books engine. Returns the identifier of the July retainer invoice to the first client.
QUuid addDocuments(Library& library, const Day& today);
// The monthly bills, the one-off expenses and the mileage trip; the "Presspot" expense is marked as
// billed on `rebilledOn`.
void addExpenses(Library& library, const Day& today, const QUuid& rebilledOn);
// The recurring templates, the category rules and the bank lines, the first fourteen expenses
// linked to theirs.
void addRecurringRulesAndBankLines(Library& library, const Day& today);

} // namespace Fixtures::SampleBuilder
