#pragma once

#include "Support/EnumCases.h"

// The small enumerations that several records of the books share. Each is stored as its case name.

// The kind of a document.
enum class DocKind { invoice, estimate, creditNote };

// The stored lifecycle state of a document. What the user sees is the document's DocStatus.
enum class DocState { draft, issued, void_, accepted, declined };

// The status shown for a document on a given day; worked out, never stored.
enum class DocStatus { draft, sent, partial, paid, overdue, void_, accepted, declined, converted, expired, applied };

// How money was paid or received.
enum class PaymentMethod { upi, card, bank, cash, pettyCash, cheque, wallet, other };

// What an expense records: a purchase or a trip.
enum class ExpenseKind { regular, mileage };

// The order of day, month and year assumed for dates written only in numbers.
enum class DateOrder { dmy, mdy, ymd };

template <>
const QList<DocKind>& allCases<DocKind>();
QString rawValue(DocKind kind);
QString title(DocKind kind);
QString plural(DocKind kind);

template <>
const QList<DocState>& allCases<DocState>();
QString rawValue(DocState state);

template <>
const QList<DocStatus>& allCases<DocStatus>();
QString rawValue(DocStatus status);
QString title(DocStatus status);

template <>
const QList<PaymentMethod>& allCases<PaymentMethod>();
QString rawValue(PaymentMethod method);
QString title(PaymentMethod method);

template <>
const QList<ExpenseKind>& allCases<ExpenseKind>();
QString rawValue(ExpenseKind kind);

template <>
const QList<DateOrder>& allCases<DateOrder>();
QString rawValue(DateOrder order);
QString title(DateOrder order);
