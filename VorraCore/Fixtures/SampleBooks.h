#pragma once

#include "Models/Library.h"
#include "Money/Day.h"

#include <QString>

// The sample books: the complete books of a made-up design studio in Mumbai, built in memory around
// a given day. The application opens them to look around, and the self-test and the screenshots use
// them. Nothing here touches the disk.
namespace Fixtures {

// GSTINs of the sample books, each a valid GSTIN: the business's own (state 27), two clients' (27 and
// 29), and two vendors': the café in the business's state (27) and the electronics shop in another
// state (07, Delhi). Every other sample vendor has a GSTIN of its own.
const QString& businessGSTIN();
const QString& monsoonGSTIN();
const QString& saffronGSTIN();
const QString& vendorGSTIN();
const QString& vendorOtherStateGSTIN();

// "Lotus & Line Studio", a GST-registered design studio in Lower Parel, Mumbai, with its bank
// details, terms and invoice settings.
Business business();

// The sample books for the day: the business, five clients, a catalogue and two projects; invoices
// in every state with their payments, a credit note, a void invoice and two estimates; 36 expenses
// over seven months with a mileage trip; two recurring templates, three category rules and 25 bank
// lines. Every day in them is counted back from `today`, so the statuses come out the same whatever
// the day, except the café and electronics-shop expenses, which carry the days of their receipts
// (14 and 3 October 2026) unless those fall after `today`. Each text is kept by its field's rule, as
// the books read it back from their file. Each call makes new identifiers.
Library demoLibrary(const Day& today);

} // namespace Fixtures
