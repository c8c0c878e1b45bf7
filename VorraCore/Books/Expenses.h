#pragma once

#include "Models/Library.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// The rules that keep expenses consistent with the rest of the books. Each reads the library and
// changes it in place or not at all; a BooksError leaves the library exactly as it was.

// Billable expenses not billed yet, of one client (or of every client and none), oldest first;
// expenses of one day keep their order in the books.
QList<Expense> unbilledExpenses(const Library& library, const std::optional<QUuid>& clientID);

// Bills expenses to the client as lines at the end of a draft invoice, one line per expense, in the
// order given. Unknown and already billed expenses are skipped. Throws notInvoice or notDraft.
void rebill(Library& library, const QList<QUuid>& expenseIDs, const QUuid& invoiceID);

// Stores the expense in place of the first one with its id, or at the end.
void upsert(Library& library, const Expense& expense);

// Removes the expense, frees the bank lines paired with it and takes its lines off draft documents;
// issued documents keep what they billed.
void deleteExpense(Library& library, const QUuid& expenseID);

// Divides the expense's tax between CGST and SGST, IGST, or tax outside GST, from the business's
// regime and the two parties' states.
void splitTax(const Library& library, Expense& expense);
// The split splitTax gives the tax of a vendor with the tax number.
TaxSplit workedOutSplit(const Library& library, qint64 tax, const QString& vendorTaxID);
// After the vendor's tax number was changed from `vendorTaxIDBefore`: under GST, when that moves the
// vendor into another state (or into none), a split that is the one worked out for the state before
// is worked out again for the new one. Any other split (read from a receipt, or set by hand) stays.
void followVendorState(const Library& library, const QString& vendorTaxIDBefore, Expense& expense);

// Whether the expense lacks what claiming its tax needs: under GST, the vendor's valid GSTIN, as
// input tax needs a registered supplier's tax invoice. Outside GST it lacks nothing.
bool claimNeedsGSTIN(const Business& business, const Expense& expense);
// Whether the expense's tax goes unclaimed for want of the vendor's valid GSTIN: it has tax, its
// claim is off, its category claims tax (or it has none), and claiming needs the GSTIN it lacks.
bool unclaimedForWantOfGSTIN(const Library& library, const Expense& expense);

// The amount of a trip: thousandths of a distance unit at a rate per whole unit.
qint64 mileageAmount(qint64 distanceMilli, qint64 rateMinor);
// Whether that amount keeps its true value, where mileageAmount would hold it at the end of the
// 64-bit range.
bool mileageFits(qint64 distanceMilli, qint64 rateMinor);

// What the expense costs in the home currency at its own rate.
qint64 homeCost(const Library& library, const Expense& expense);
// The claimed tax of the expense in the home currency; 0 when the tax is not claimed.
qint64 homeTax(const Library& library, const Expense& expense);

// Stores the rate of a currency code (kept as given) on a day, in place of the one stored for it.
void setRate(Library& library, const QString& currency, qint64 micros, const Day& on);
