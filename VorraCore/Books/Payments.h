#pragma once

#include "Models/Library.h"

#include <QString>
#include <QUuid>
#include <optional>

// Payments on issued invoices and credit notes against them. Operations that can fail throw
// BooksError and then leave the library exactly as it was.

// Adds the payment, as given, to the issued invoice. Refuses a payment whose amount + TDS is more
// than the balance due (or does not fit in an amount at all).
void recordPayment(Library& library, const Payment& payment, const QUuid& documentID);
// The same for the issued invoice at a position in the documents whose balance due the caller has
// just taken: no second search of the documents and their credit notes.
void recordPayment(Library& library, const Payment& payment, qsizetype at, qint64 due);
// Takes the payment off the document and unlinks the bank line that produced it. An unknown
// document changes nothing.
void removePayment(Library& library, const QUuid& paymentID, const QUuid& documentID);
// Stores and returns a draft credit note against the issued invoice: a copy of its lines, or with an
// amount (tax included) one line at the invoice's main rate. It may not exceed what is left on the
// invoice after its issued credit notes.
Document newCreditNote(Library& library, const QUuid& invoiceID, const std::optional<qint64>& amount,
    const QString& reason, const Day& on);
