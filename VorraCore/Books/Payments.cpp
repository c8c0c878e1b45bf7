#include "Payments.h"

#include "Books/BooksError.h"
#include "Books/DocMath.h"
#include "Books/DocumentIndex.h"
#include "Books/DocumentStatus.h"
#include "Books/Lifecycle.h"
#include "Money/MoneyMath.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The issued invoice with the id, or notInvoice.
qsizetype issuedInvoice(const Library& library, const QUuid& id)
{
    const qsizetype at = documentIndex(library, id);
    if (at < 0)
        throw BooksError(BooksError::Kind::notInvoice);
    const Document& document = library.documents.at(at);
    if (document.kind != DocKind::invoice || document.state != DocState::issued)
        throw BooksError(BooksError::Kind::notInvoice);
    return at;
}

// The rate of the invoice's rate group with the largest taxable value; the lower rate on a tie.
qint64 mainRate(const DocTotals& totals)
{
    const RateGroup* best = nullptr;
    for (const RateGroup& group : totals.byRate) {
        if (!best || group.taxable > best->taxable)
            best = &group;
    }
    return best ? best->rateBP : 0;
}

Line adjustmentLine(const Document& invoice, qint64 amount, const QString& reason)
{
    const qint64 rate = mainRate(DocMath::totals(invoice));
    // The amount includes the tax the line will be charged; a supply or a rate that charges none
    // leaves it whole.
    const qint64 divisorRate = chargesNoTax(invoice.supply) || rate <= 0 ? 0 : rate;
    Line line;
    line.priceMinor = MoneyMath::mulDiv(amount, 10000, MoneyMath::saturatingAdd(10000, divisorRate));
    line.name = reason.isEmpty() ? u"Adjustment to "_s + invoice.displayNumber() : reason;
    line.hsn = invoice.lines.isEmpty() ? QString() : invoice.lines.first().hsn;
    line.qtyMilli = 1000;
    line.unit = u"nos"_s;
    line.discountBP = 0;
    line.taxBP = rate;
    return line;
}

} // namespace

void recordPayment(Library& library, const Payment& payment, const QUuid& documentID)
{
    const qsizetype at = issuedInvoice(library, documentID);
    recordPayment(library, payment, at, balance(library, library.documents.at(at)));
}

void recordPayment(Library& library, const Payment& payment, qsizetype at, qint64 due)
{
    const std::optional<qint64> settles = MoneyMath::checkedAdd(payment.amount, payment.tds);
    if (!settles || *settles > due)
        throw BooksError::overpaid(due);
    library.documents[at].payments.append(payment);
}

void removePayment(Library& library, const QUuid& paymentID, const QUuid& documentID)
{
    const qsizetype at = documentIndex(library, documentID);
    if (at < 0)
        return;
    library.documents[at].payments.removeIf([&](const Payment& payment) { return payment.id == paymentID; });
    // Touch (and so copy, when shared) the bank lines only when one of them has the payment.
    const RecordList<BankTransaction>& lines = std::as_const(library.transactions);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).paymentID == paymentID) {
            BankTransaction& line = library.transactions[i];
            line.paymentID.reset();
            line.invoiceID.reset();
        }
    }
}

Document newCreditNote(
    Library& library, const QUuid& invoiceID, const std::optional<qint64>& amount, const QString& reason, const Day& on)
{
    const Library& books = library;
    const Document invoice = books.documents.at(issuedInvoice(books, invoiceID));
    Document note = newDocument(books, DocKind::creditNote, books.client(invoice.clientID), on);
    note.linkedID = invoice.id;
    note.placeOfSupply = invoice.placeOfSupply;
    note.lut = invoice.lut;
    note.supply = invoice.supply;
    note.currency = invoice.currency;
    note.rateMicros = invoice.rateMicros;
    note.reason = reason;
    note.dueDate = on;
    note.roundOff = false;
    if (amount) {
        note.lines = { adjustmentLine(invoice, *amount, reason) };
    } else {
        note.lines.reserve(invoice.lines.size());
        for (Line line : invoice.lines) {
            line.id = QUuid::createUuid();
            line.expenseID.reset();
            note.lines.append(line);
        }
    }

    // What is left: the invoice's total less its issued credit notes; payments do not reduce it.
    const qint64 left = MoneyMath::saturatingSub(DocMath::total(invoice), credits(books, invoice.id));
    if (DocMath::total(note) > left)
        throw BooksError(BooksError::Kind::creditExceeds);
    library.documents.append(note);
    return note;
}
