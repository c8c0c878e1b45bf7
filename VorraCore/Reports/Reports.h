#pragma once

#include "AgingRow.h"
#include "CategoryRow.h"
#include "GSTR1.h"
#include "IncomeBasis.h"
#include "MonthRow.h"
#include "Period.h"
#include "TaxSummary.h"

#include "Books/DocumentFigures.h"
#include "Models/Library.h"
#include "Money/Day.h"

#include <QList>

// Every figure the screens and exports show, worked out afresh from one copy of the books on one
// day. Amounts are minor units of the home currency: each document, payment share and expense is
// converted by itself at the rate stored on it, and the converted amounts are added. Only issued
// documents count; drafts, void documents and estimates never do.
struct Reports {
    Library lib; // a copy taken when the value is made
    Day today; // used by the receivables only
    // The money of the documents, when the caller has it worked out for these books already (the
    // application keeps it from one state of the books to the next): the figures then read it
    // instead of adding up every invoice again.
    DocumentFigures figures;

    Reports(Library library, const Day& day, DocumentFigures known = {})
        : lib(std::move(library))
        , today(day)
        , figures(std::move(known))
    {
    }

    // An inter-state sale to an unregistered buyer is listed on its own above this value.
    static constexpr qint64 b2clThreshold = 10'000'000;

    // Income, spending and the months of a year.
    QList<Document> issuedInvoices() const;
    QList<Document> issuedCredits() const;
    // The period's expenses, sharing the books' own records where it can: a period that holds
    // every expense costs no copy.
    RecordList<Expense> expenses(const Period& period) const;
    // Accrual: taxable value of the period's invoices less that of its credit notes. Cash: the
    // taxable part of each payment (TDS included) received in the period.
    qint64 income(const Period& period, IncomeBasis basis) const;
    // What the period's expenses cost, claimed tax left out.
    qint64 spending(const Period& period) const;
    // Twelve rows, one per month of the year in order, months without activity included.
    QList<MonthRow> months(const FinancialYear& year, IncomeBasis basis) const;

    // Spending by category, largest first.
    QList<CategoryRow> byCategory(const Period& period) const;

    // Tax.
    TaxSummary taxSummary(const Period& period) const;
    GSTR3B gstr3b(const Period& period) const;
    GSTR1 gstr1(const Period& period) const;
    // The issued invoices and credit notes of the period whose buyer's GSTIN the return cannot take
    // (GSTR1::invalidGSTINOf), in library order.
    QList<GSTR1::InvalidGSTIN> invalidGSTINs(const Period& period) const;

    // Receivables and billable expenses.
    // What issued invoices still owe; an overpaid invoice lowers it.
    qint64 outstanding() const;
    // Issued invoices past due with money owed, earliest due date first.
    QList<Document> overdue() const;
    // The five buckets of what is owed by days past due, in order, empty ones included.
    QList<AgingRow> aging() const;
    // The period's invoiced taxable value by client name, largest first.
    QList<ClientIncome> byClient(const Period& period) const;
    // Billable expenses not re-billed yet, oldest first.
    QList<Expense> unbilled() const;
    qint64 unbilledTotal() const;

    // The figures given, when they are those of the books held.
    const DocumentFigures* knownFigures() const { return figures.answersFor(lib) ? &figures : nullptr; }
};
