/*
 * Gives each enumeration of the records a list of its cases and a raw text for each case, and some
 * of them a title to show as well. The overloads are told apart by the enumeration passed, as a
 * scoped enumeration never converts to another by itself. A list and the switches beside it are
 * kept in step by hand: a new case needs an entry in its list and a branch in each switch. The raw
 * text is the stored form, so rewording one parts it from data saved before, while a title is a
 * separate text.
 */
#include "Enumerations.h"

using namespace Qt::Literals::StringLiterals;

// A specialization has to be declared before its first use, which the header does for each list
// here.
template <>
const QList<DocKind>& allCases<DocKind>()
{
    // Built on the first call, under the language's own guard against two threads doing so at
    // once, and kept until the program ends, so the returned reference stays valid between calls.
    static const QList<DocKind> cases = { DocKind::invoice, DocKind::estimate, DocKind::creditNote };
    return cases;
}

QString rawValue(DocKind kind)
{
    switch (kind) {
    case DocKind::invoice:
        return u"invoice"_s;
    case DocKind::estimate:
        return u"estimate"_s;
    case DocKind::creditNote:
        return u"creditNote"_s;
    }
    // Reached only by a value outside the declared cases, such as one cast from a bad integer; the
    // result is a null QString. The switch has no default, so a compiler can warn when a case is
    // left out.
    return {};
}

QString title(DocKind kind)
{
    switch (kind) {
    case DocKind::invoice:
        return u"Invoice"_s;
    case DocKind::estimate:
        return u"Estimate"_s;
    case DocKind::creditNote:
        return u"Credit note"_s;
    }
    return {};
}

QString plural(DocKind kind)
{
    switch (kind) {
    case DocKind::invoice:
        return u"Invoices"_s;
    case DocKind::estimate:
        return u"Estimates"_s;
    case DocKind::creditNote:
        return u"Credit notes"_s;
    }
    return {};
}

template <>
const QList<DocState>& allCases<DocState>()
{
    static const QList<DocState> cases
        = { DocState::draft, DocState::issued, DocState::void_, DocState::accepted, DocState::declined };
    return cases;
}

QString rawValue(DocState state)
{
    switch (state) {
    case DocState::draft:
        return u"draft"_s;
    case DocState::issued:
        return u"issued"_s;
    case DocState::void_:
        // The word void is a C++ keyword, so the case carries an underscore that the stored text
        // drops.
        return u"void"_s;
    case DocState::accepted:
        return u"accepted"_s;
    case DocState::declined:
        return u"declined"_s;
    }
    return {};
}

template <>
const QList<DocStatus>& allCases<DocStatus>()
{
    // The compiler doesn't check this list against the enumeration: a status left out here would
    // still compile and just be missing for callers that loop over the list.
    static const QList<DocStatus> cases = { DocStatus::draft, DocStatus::sent, DocStatus::partial, DocStatus::paid,
        DocStatus::overdue, DocStatus::void_, DocStatus::accepted, DocStatus::declined, DocStatus::converted,
        DocStatus::expired, DocStatus::applied };
    return cases;
}

// Draft, void, accepted and declined read the same here as for DocState, so the text alone doesn't
// tell which enumeration it came from.
QString rawValue(DocStatus status)
{
    switch (status) {
    case DocStatus::draft:
        return u"draft"_s;
    case DocStatus::sent:
        return u"sent"_s;
    case DocStatus::partial:
        return u"partial"_s;
    case DocStatus::paid:
        return u"paid"_s;
    case DocStatus::overdue:
        return u"overdue"_s;
    case DocStatus::void_:
        return u"void"_s;
    case DocStatus::accepted:
        return u"accepted"_s;
    case DocStatus::declined:
        return u"declined"_s;
    case DocStatus::converted:
        return u"converted"_s;
    case DocStatus::expired:
        return u"expired"_s;
    case DocStatus::applied:
        return u"applied"_s;
    }
    return {};
}

// Three titles part from the case name: partial shows as "Part-paid", converted as "Invoiced" and
// applied as "Issued".
QString title(DocStatus status)
{
    switch (status) {
    case DocStatus::draft:
        return u"Draft"_s;
    case DocStatus::sent:
        return u"Sent"_s;
    case DocStatus::partial:
        return u"Part-paid"_s;
    case DocStatus::paid:
        return u"Paid"_s;
    case DocStatus::overdue:
        return u"Overdue"_s;
    case DocStatus::void_:
        return u"Void"_s;
    case DocStatus::accepted:
        return u"Accepted"_s;
    case DocStatus::declined:
        return u"Declined"_s;
    case DocStatus::converted:
        return u"Invoiced"_s;
    case DocStatus::expired:
        return u"Expired"_s;
    case DocStatus::applied:
        return u"Issued"_s;
    }
    return {};
}

template <>
const QList<PaymentMethod>& allCases<PaymentMethod>()
{
    static const QList<PaymentMethod> cases
        = { PaymentMethod::upi, PaymentMethod::card, PaymentMethod::bank, PaymentMethod::cash, PaymentMethod::pettyCash,
              PaymentMethod::cheque, PaymentMethod::wallet, PaymentMethod::other };
    return cases;
}

QString rawValue(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::upi:
        return u"upi"_s;
    case PaymentMethod::card:
        return u"card"_s;
    case PaymentMethod::bank:
        return u"bank"_s;
    case PaymentMethod::cash:
        return u"cash"_s;
    case PaymentMethod::pettyCash:
        return u"pettyCash"_s;
    case PaymentMethod::cheque:
        return u"cheque"_s;
    case PaymentMethod::wallet:
        return u"wallet"_s;
    case PaymentMethod::other:
        return u"other"_s;
    }
    return {};
}

QString title(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::upi:
        return u"UPI"_s;
    case PaymentMethod::card:
        return u"Card"_s;
    case PaymentMethod::bank:
        return u"Bank transfer"_s;
    case PaymentMethod::cash:
        return u"Cash"_s;
    case PaymentMethod::pettyCash:
        return u"Petty cash"_s;
    case PaymentMethod::cheque:
        return u"Cheque"_s;
    case PaymentMethod::wallet:
        return u"Wallet"_s;
    case PaymentMethod::other:
        return u"Other"_s;
    }
    return {};
}

template <>
const QList<ExpenseKind>& allCases<ExpenseKind>()
{
    static const QList<ExpenseKind> cases = { ExpenseKind::regular, ExpenseKind::mileage };
    return cases;
}

QString rawValue(ExpenseKind kind)
{
    switch (kind) {
    case ExpenseKind::regular:
        return u"regular"_s;
    case ExpenseKind::mileage:
        return u"mileage"_s;
    }
    return {};
}

template <>
const QList<DateOrder>& allCases<DateOrder>()
{
    static const QList<DateOrder> cases = { DateOrder::dmy, DateOrder::mdy, DateOrder::ymd };
    return cases;
}

QString rawValue(DateOrder order)
{
    switch (order) {
    case DateOrder::dmy:
        return u"dmy"_s;
    case DateOrder::mdy:
        return u"mdy"_s;
    case DateOrder::ymd:
        return u"ymd"_s;
    }
    return {};
}

// For 03/04/2025, day first gives 3 April and month first gives 4 March.
QString title(DateOrder order)
{
    switch (order) {
    case DateOrder::dmy:
        return u"Day / month / year"_s;
    case DateOrder::mdy:
        return u"Month / day / year"_s;
    case DateOrder::ymd:
        return u"Year / month / day"_s;
    }
    return {};
}
