/*
 * Derives what is paid, credited and owed on a document, and from that its status and days
 * overdue. The same questions can be asked of a whole library, of a StatusIndex or of a
 * DocumentMoney, and these differ only in where the credits come from. Every status passes through
 * statusWith and every balance through balanceOf, so a change to either rule reaches all three
 * ways at once. Days overdue follow from the status rather than from the dates alone.
 */
#include "DocumentStatus.h"

#include "Books/DocMath.h"
#include "Money/Currency.h"
#include "Money/MoneyMath.h"

namespace {

bool isIssuedInvoice(const Document& document)
{
    return document.kind == DocKind::invoice && document.state == DocState::issued;
}

qint64 paidOn(const Document& document)
{
    // Summed in 128 bits and narrowed once at the end, so that no step in between can overflow.
    __int128 sum = 0;
    for (const Payment& payment : document.payments)
        sum += static_cast<__int128>(payment.amount) + payment.tds;
    return MoneyMath::saturate(sum);
}

// The balance of a document given its total and the credits of its id: the one rule behind every
// way of asking.
qint64 balanceOf(const Document& document, qint64 total, qint64 credits)
{
    if (!isIssuedInvoice(document))
        return 0;
    // Widened before the first subtraction, which could overflow in 64 bits. A total of 1000 with
    // credits of 200 and payments of 300 leaves 500; with payments of 900 it leaves -100, which
    // statusWith shows as paid.
    return MoneyMath::saturate(static_cast<__int128>(total) - credits - paidOn(document));
}

qint64 balanceWith(const Document& document, qint64 credits)
{
    // balanceOf makes the same test, but asking here first spares working out the total of a
    // document that owes nothing.
    return isIssuedInvoice(document) ? balanceOf(document, DocMath::total(document), credits) : 0;
}

// What an issued invoice's status follows besides its dates.
struct Owed {
    qint64 paid = 0;
    qint64 credits = 0;
    qint64 balance = 0;
};

// The status rule; `owedOf` gives what an issued invoice owes and is asked at most once.
template <typename OwedOf>
DocStatus statusWith(const Document& document, const Day& today, OwedOf owedOf)
{
    switch (document.kind) {
    case DocKind::invoice: {
        if (document.state == DocState::draft)
            return DocStatus::draft;
        if (document.state == DocState::void_)
            return DocStatus::void_;
        // An invoice in a state other than draft, void or issued gets a balance of 0 and so shows
        // as paid, without its credits being looked up.
        const Owed owed = isIssuedInvoice(document) ? owedOf() : Owed { paidOn(document), 0, 0 };
        // Asked before the due date, so a settled or overpaid invoice does not turn overdue
        // however old it is.
        if (owed.balance <= 0)
            return DocStatus::paid;
        // The due day itself is still in time. Overdue also comes before partial: a part-paid
        // invoice past its date shows as overdue.
        if (document.dueDate < today)
            return DocStatus::overdue;
        if (owed.paid > 0 || owed.credits > 0)
            return DocStatus::partial;
        return DocStatus::sent;
    }
    case DocKind::estimate:
        // The link outranks the state, so even a void or declined estimate shows as converted once
        // it has one.
        if (document.linkedID)
            return DocStatus::converted;
        switch (document.state) {
        case DocState::draft:
            return DocStatus::draft;
        case DocState::issued:
            return document.dueDate < today ? DocStatus::expired : DocStatus::sent;
        case DocState::void_:
            return DocStatus::void_;
        case DocState::accepted:
            return DocStatus::accepted;
        case DocState::declined:
            return DocStatus::declined;
        }
        return DocStatus::draft;
    case DocKind::creditNote:
        if (document.state == DocState::draft)
            return DocStatus::draft;
        if (document.state == DocState::void_)
            return DocStatus::void_;
        return DocStatus::applied;
    }
    return DocStatus::draft;
}

// What an issued invoice owes, given the credits of its id.
Owed owedWith(const Document& document, qint64 credits)
{
    return { paidOn(document), credits, balanceWith(document, credits) };
}

qint64 daysPastDue(const Document& document, const Day& today, DocStatus status)
{
    // Tied to the status, so a paid invoice or an expired estimate past its date counts 0 days.
    return status == DocStatus::overdue ? document.dueDate.daysUntil(today) : 0;
}

} // namespace

bool countsAsCredit(const Document& document)
{
    return document.kind == DocKind::creditNote && document.state == DocState::issued && document.linkedID;
}

DocumentMoney money(const Document& document, qint64 credits)
{
    const DocMath::Sums sums = DocMath::sums(document);
    DocumentMoney result { sums.taxable, sums.total, paidOn(document), 0, 0 };
    // Credits passed in for any other document are dropped, and its credits and balance stay 0.
    if (isIssuedInvoice(document)) {
        result.credits = credits;
        result.balance = balanceOf(document, sums.total, credits);
    }
    return result;
}

DocStatus status(const Document& document, const DocumentMoney& money, const Day& today)
{
    // The figures are taken as given: `money` must have been worked out from this same document
    // and its present credits.
    return statusWith(document, today, [&] { return Owed { money.paid, money.credits, money.balance }; });
}

qint64 daysOverdue(const Document& document, const DocumentMoney& money, const Day& today)
{
    return daysPastDue(document, today, status(document, money, today));
}

qint64 paid(const Library&, const Document& document)
{
    return paidOn(document);
}

qint64 credits(const Library& library, const QUuid& invoiceID)
{
    __int128 sum = 0;
    for (const Document& document : library.documents) {
        if (countsAsCredit(document) && *document.linkedID == invoiceID)
            sum += DocMath::total(document);
    }
    return MoneyMath::saturate(sum);
}

qint64 balance(const Library& library, const Document& document)
{
    // Leaves before credits() scans all documents for something that owes nothing anyway.
    if (!isIssuedInvoice(document))
        return 0;
    return balanceWith(document, credits(library, document.id));
}

DocStatus status(const Library& library, const Document& document, const Day& today)
{
    // The scan for credits sits in the callable, so drafts, void documents, estimates and credit
    // notes never pay for it.
    return statusWith(document, today, [&] { return owedWith(document, credits(library, document.id)); });
}

qint64 daysOverdue(const Library& library, const Document& document, const Day& today)
{
    return daysPastDue(document, today, status(library, document, today));
}

qint64 toHome(const Library& library, qint64 amount, const QString& currency, qint64 rateMicros)
{
    return MoneyMath::convert(amount, Currency::of(currency), library.home(), rateMicros);
}

qint64 homeAmount(const Library& library, const Expense& expense)
{
    return toHome(library, expense.amount, expense.currency, expense.rateMicros);
}

StatusIndex::StatusIndex(const Library& library)
{
    // Added up in 128 bits and saturated only once complete, just as credits() does; saturating
    // along the way could give another answer when a later total is negative.
    QHash<QUuid, __int128> sums;
    for (const Document& document : library.documents) {
        if (countsAsCredit(document))
            sums[*document.linkedID] += DocMath::total(document);
    }
    m_credits.reserve(sums.size());
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        m_credits.insert(it.key(), MoneyMath::saturate(it.value()));
}

qint64 StatusIndex::paid(const Document& document) const
{
    return paidOn(document);
}

qint64 StatusIndex::credits(const QUuid& invoiceID) const
{
    return m_credits.value(invoiceID, 0);
}

qint64 StatusIndex::balance(const Document& document) const
{
    return balanceWith(document, credits(document.id));
}

DocStatus StatusIndex::status(const Document& document, const Day& today) const
{
    return statusWith(document, today, [&] { return owedWith(document, credits(document.id)); });
}

qint64 StatusIndex::daysOverdue(const Document& document, const Day& today) const
{
    return daysPastDue(document, today, status(document, today));
}
