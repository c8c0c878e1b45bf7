#include "SampleBooks.h"
#include "SampleBuilder.h"

#include "Money/MoneyMath.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Fixtures::SampleBuilder {

namespace {

RecurringExpense monthly(const Expense& templateExpense, const Day& first)
{
    return RecurringExpense(templateExpense, Frequency::monthly, first);
}

qint64 inHome(const Library& library, qint64 amount, const QString& currency, qint64 rateMicros)
{
    return MoneyMath::convert(amount, Currency::of(currency), Currency::of(library.business.homeCurrency), rateMicros);
}

// One credit for each payment received on an invoice, at the invoice's own rate, without its TDS.
void addPaymentLines(const Library& library, QList<BankTransaction>& lines)
{
    for (const Document& invoice : library.documents) {
        if (invoice.kind != DocKind::invoice)
            continue;
        const QString payer = invoice.billTo ? invoice.billTo->name.toUpper() : QString();
        for (const Payment& payment : invoice.payments) {
            BankTransaction line(payment.date, u"NEFT CR "_s + payer + u' ' + invoice.number.value_or(QString()),
                inHome(library, payment.amount, invoice.currency, invoice.rateMicros));
            line.reference = u'N' + QString::number(quint64(qHash(payment.id)) % 1'000'000'000u);
            line.invoiceID = invoice.id;
            line.paymentID = payment.id;
            lines.append(line);
        }
    }
}

// One debit for each of the first fourteen expenses not paid in cash, each paired with its expense.
void addExpenseLines(Library& library, QList<BankTransaction>& lines)
{
    const qsizetype count = std::min<qsizetype>(14, library.expenses.size());
    for (qsizetype i = 0; i < count; ++i) {
        const Expense& e = library.expenses.at(i);
        if (e.method == PaymentMethod::cash)
            continue;
        BankTransaction line(
            e.date, u"UPI/DR/"_s + e.vendor.toUpper(), -inHome(library, e.amount, e.currency, e.rateMicros));
        line.expenseID = e.id;
        library.expenses[i].bankTxnID = line.id;
        lines.append(line);
    }
}

} // namespace

void addRecurringRulesAndBankLines(Library& library, const Day& today)
{
    library.recurring = {
        monthly(expense(library, today,
                    { .vendor = u"Deskwarren Coworking"_s,
                        .amount = 1'416'000,
                        .tax = 216'000,
                        .category = u"Rent & utilities"_s,
                        .method = PaymentMethod::bank,
                        .gstin = deskwarrenGSTIN() }),
            today.addingDays(25)),
        monthly(expense(library, today,
                    { .vendor = u"Artivex"_s,
                        .amount = 6495,
                        .category = u"Software & subscriptions"_s,
                        .method = PaymentMethod::card,
                        .currency = u"USD"_s,
                        .rate = 84'120'000,
                        .notes = u"Artivex Suite"_s }),
            today.addingDays(22)),
    };

    library.rules = {
        CategoryRule(u"cabvio"_s, categoryID(library, u"Local transport"_s).value_or(QUuid())),
        CategoryRule(u"dabbago"_s, categoryID(library, u"Meals"_s).value_or(QUuid())),
        CategoryRule(u"linkora"_s, categoryID(library, u"Internet & phone"_s).value_or(QUuid())),
    };

    QList<BankTransaction> lines;
    addPaymentLines(library, lines);
    addExpenseLines(library, lines);
    // Still to be matched: a ride, a card payment, the exact total of the invoice sent twelve days ago,
    // and the quarter's interest.
    lines += QList<BankTransaction> {
        { today.addingDays(-1), u"UPI/DR/412300998877/CABVIO INDIA/QXTB"_s, -31'200 },
        { today.addingDays(-2), u"POS 4521 XX12 PAYWELLO INDIA"_s, -234'900 },
        { today.addingDays(-3), u"IMPS CR SAFFRON LABS PVT LTD"_s, 6'490'000 },
        { today.addingDays(-4), u"INT.PD 01-07-26 TO 30-09-26"_s, 128'400 },
    };
    std::stable_sort(
        lines.begin(), lines.end(), [](const BankTransaction& a, const BankTransaction& b) { return a.date > b.date; });
    library.transactions = lines;
}

} // namespace Fixtures::SampleBuilder
