#pragma once

#include "Models/Enumerations.h"
#include "Models/Library.h"
#include "Money/Day.h"

#include <QHash>
#include <QUuid>

// What is paid, credited and still due on a document, and the status it shows on a day. None of it
// is stored: every caller asks again on the day concerned.
//
// The functions that take a library find an invoice's credit notes by a scan of all documents.
// A caller that asks about many documents at once (a list, a report, the reminders) builds one
// StatusIndex first and asks it instead: the answers are the same.

// The sum of amount + TDS over the document's payments (saturated); 0 without payments.
qint64 paid(const Library& library, const Document& document);
// The sum of the totals of the issued credit notes linked to the invoice (saturated).
qint64 credits(const Library& library, const QUuid& invoiceID);
// For an issued invoice its total less credits less payments; 0 for every other kind or state.
qint64 balance(const Library& library, const Document& document);
DocStatus status(const Library& library, const Document& document, const Day& today);
// Whole days past the due date while the document shows overdue; else 0.
qint64 daysOverdue(const Library& library, const Document& document, const Day& today);

// What a document comes to and what is owed on it, in the document's currency, worked out at once.
struct DocumentMoney {
    qint64 taxable = 0;
    qint64 total = 0;
    qint64 paid = 0; // amount + TDS of its payments
    qint64 credits = 0; // an issued invoice's credits; 0 for every other document
    qint64 balance = 0; // an issued invoice's total less credits less payments; 0 for every other

    bool operator==(const DocumentMoney&) const = default;
};

// The money of a document given the credits of its id.
DocumentMoney money(const Document& document, qint64 credits);
// The status and days overdue, from money worked out already.
DocStatus status(const Document& document, const DocumentMoney& money, const Day& today);
qint64 daysOverdue(const Document& document, const DocumentMoney& money, const Day& today);
// Whether the document is an issued credit note that names an invoice: its total is a credit of it.
bool countsAsCredit(const Document& document);

// An amount of a currency at a rate (millionths) in the home currency; unchanged in the home currency.
qint64 toHome(const Library& library, qint64 amount, const QString& currency, qint64 rateMicros);
// An expense's full amount, tax included, in the home currency.
qint64 homeAmount(const Library& library, const Expense& expense);

// The credits of every invoice, gathered in one pass over the documents. It answers for the library
// as it was when built; build a new one after a change.
class StatusIndex {
public:
    explicit StatusIndex(const Library& library);

    qint64 paid(const Document& document) const;
    qint64 credits(const QUuid& invoiceID) const;
    qint64 balance(const Document& document) const;
    DocStatus status(const Document& document, const Day& today) const;
    qint64 daysOverdue(const Document& document, const Day& today) const;

private:
    QHash<QUuid, qint64> m_credits;
};
