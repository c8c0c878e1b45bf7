#pragma once

// Random books for differential tests, from a fixed seed: clients, invoices, estimates and credit
// notes (some in other currencies, some paid, some credited), expenses and bank lines, many of the
// lines close to an expense or an invoice; and random edits of them such as a user and the bank
// screen make, one record or a few at a time.
#include "BankImport/MatchOracle.h"

#include "Models/Library.h"

#include <random>

namespace TestBooks {

using namespace Qt::Literals::StringLiterals;

inline const QStringList kWords { u"bright"_s, u"paper"_s, u"metro"_s, u"cafe"_s, u"zoom"_s, u"northwind"_s, u"acme"_s,
    u"rail"_s, u"cloud"_s, u"studio"_s, u"traders"_s, u"payment"_s, u"upi"_s, u"neft"_s, u"the"_s, u"ltd"_s, u"co"_s,
    u"Ünïcode"_s, u"café"_s };

class RandomBooks {
public:
    explicit RandomBooks(unsigned seed)
        : m_random(seed)
    {
    }

    // Books of the given numbers of documents, expenses and lines; past 256 records a list holds
    // more than one of its blocks.
    Library make(int documents = 120, int expenses = 300, int lines = 250)
    {
        Library library;
        for (int i = 0; i < 6; ++i)
            library.clients.append(Client(words(2)));
        for (int i = 0; i < documents; ++i)
            addDocument(library, i);
        for (int i = 0; i < expenses; ++i)
            addExpense(library);
        for (int i = 0; i < lines; ++i)
            addLine(library);
        return library;
    }

    // One random edit of the books: a record changed, added or removed, a line linked or unlinked,
    // a payment or a credit note, a client renamed; several at once now and then.
    void edit(Library& library)
    {
        const int steps = chance(10) ? int(pick(2, 5)) : 1;
        for (int step = 0; step < steps; ++step)
            editOnce(library);
    }

private:
    qint64 pick(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    template <typename List>
    const typename List::value_type& oneOf(const List& list)
    {
        return list.at(pick(0, list.size() - 1));
    }

    QString words(int count)
    {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts.append(chance(50) ? oneOf(kWords).toUpper() : oneOf(kWords));
        return parts.join(chance(70) ? u" "_s : u"/"_s);
    }

    Day day()
    {
        if (chance(2))
            return Day(2024, 2, 30); // not in the calendar
        return Day(2024, 3, 1).addingDays(pick(-20, 40));
    }

    qint64 amount()
    {
        static const QList<qint64> bases { 5000, 9999, 10000, 10050, 45000, 118000, 120000, 1062000, 1180000 };
        const qint64 base = oneOf(bases);
        return chance(60) ? base : base + pick(-1500, 1500);
    }

    void editOnce(Library& library)
    {
        switch (pick(0, 11)) {
        case 0: // an expense changed
            if (!library.expenses.isEmpty()) {
                Expense& expense = library.expenses[pick(0, library.expenses.size() - 1)];
                expense.amount = chance(50) ? amount() : expense.amount + 1;
                expense.date = chance(50) ? day() : expense.date;
                if (chance(20))
                    expense.vendor = words(2);
                if (chance(10))
                    expense.bankTxnID = expense.bankTxnID ? std::nullopt : std::optional(QUuid::createUuid());
            }
            break;
        case 1: { // an expense added somewhere
            Library fresh;
            addExpense(fresh);
            library.expenses.insert(pick(0, library.expenses.size()), fresh.expenses.at(0));
            break;
        }
        case 2: // an expense removed
            if (!library.expenses.isEmpty())
                library.expenses.removeAt(pick(0, library.expenses.size() - 1));
            break;
        case 3: // a line linked to an expense, or unlinked
            if (!library.transactions.isEmpty() && !library.expenses.isEmpty()) {
                BankTransaction& line = library.transactions[pick(0, library.transactions.size() - 1)];
                line.expenseID = line.expenseID ? std::nullopt : std::optional(oneOf(library.expenses).id);
            }
            break;
        case 4: // a payment on an invoice, or the payments taken off
            if (!library.documents.isEmpty()) {
                Document& document = library.documents[pick(0, library.documents.size() - 1)];
                if (document.payments.isEmpty() || chance(60))
                    document.payments.append(
                        Payment(day(), pick(1, 500000), chance(20) ? 1000 : 0, PaymentMethod::bank));
                else
                    document.payments.clear();
            }
            break;
        case 5: // a document issued, voided or its lines changed
            if (!library.documents.isEmpty()) {
                Document& document = library.documents[pick(0, library.documents.size() - 1)];
                if (chance(40))
                    document.state = chance(70) ? DocState::issued : DocState::void_;
                else if (!document.lines.isEmpty())
                    document.lines[0].priceMinor = amount();
                if (chance(20))
                    document.number = u"INV-"_s + QString::number(pick(0, 999));
            }
            break;
        case 6: { // a document added somewhere (an invoice or a credit note of one)
            Library fresh = library;
            fresh.documents.clear();
            addDocument(fresh, int(pick(0, 999)));
            Document document = fresh.documents.at(0);
            if (document.kind == DocKind::creditNote && !library.documents.isEmpty()) {
                document.state = DocState::issued;
                document.linkedID = oneOf(library.documents).id;
            }
            library.documents.insert(pick(0, library.documents.size()), document);
            break;
        }
        case 7: // a document removed
            if (!library.documents.isEmpty())
                library.documents.removeAt(pick(0, library.documents.size() - 1));
            break;
        case 8: // a credit note pointed at another invoice
            for (Document& document : library.documents) {
                if (document.kind == DocKind::creditNote && chance(30) && !library.documents.isEmpty()) {
                    document.linkedID = oneOf(library.documents).id;
                    break;
                }
            }
            break;
        case 9: // a client renamed
            if (!library.clients.isEmpty())
                library.clients[pick(0, library.clients.size() - 1)].name = words(2);
            break;
        case 10: // lines added or removed
            if (chance(50) || library.transactions.isEmpty())
                addLine(library);
            else
                library.transactions.removeAt(pick(0, library.transactions.size() - 1));
            break;
        case 11: // a line set aside or taken back
            if (!library.transactions.isEmpty()) {
                BankTransaction& line = library.transactions[pick(0, library.transactions.size() - 1)];
                line.ignored = !line.ignored;
            }
            break;
        }
    }

    void addDocument(Library& library, int n)
    {
        const int kind = int(pick(1, 10));
        Document document(kind <= 7 ? DocKind::invoice
                : kind <= 8         ? DocKind::estimate
                                    : DocKind::creditNote,
            day(), day());
        document.state = chance(80) ? DocState::issued : chance(50) ? DocState::draft : DocState::void_;
        if (chance(85))
            document.number = (chance(50) ? u"INV-"_s : chance(50) ? u"inv "_s : u"A/"_s) + QString::number(n);
        if (chance(30))
            document.number = u""_s;
        if (chance(15)) {
            document.currency = chance(50) ? u"USD"_s : u"JPY"_s;
            document.rateMicros = document.currency == u"USD"_s ? 83'000'000 : 560'000;
        }
        if (!library.clients.isEmpty() && chance(80))
            document.clientID = oneOf(library.clients).id;
        if (chance(30))
            document.billTo = PartySnapshot(Client(words(1)));
        document.roundOff = chance(50);
        for (qint64 i = pick(1, 2); i > 0; --i)
            document.lines.append(Line(u"Work"_s, 1000, amount(), chance(50) ? 0 : 1800));
        if (document.kind == DocKind::creditNote) {
            document.lines = { Line(u"Credit"_s, 1000, pick(1000, 50000), 0) };
            for (const Document& other : library.documents) {
                if (other.kind == DocKind::invoice && chance(20))
                    document.linkedID = other.id;
            }
        }
        if (document.kind == DocKind::invoice && chance(40))
            document.payments.append(Payment(day(), chance(30) ? pick(1, 2000000) : 10000, 0, PaymentMethod::bank));
        library.documents.append(document);
    }

    void addExpense(Library& library)
    {
        Expense expense(day());
        expense.vendor = words(int(pick(1, 3)));
        expense.amount = amount();
        if (chance(10)) {
            expense.currency = u"USD"_s;
            expense.rateMicros = 83'000'000;
            expense.amount = pick(100, 2000);
        }
        if (chance(10))
            expense.bankTxnID = QUuid::createUuid();
        library.expenses.append(expense);
    }

    void addLine(Library& library)
    {
        BankTransaction line(day(), words(int(pick(0, 4))), 0);
        if (chance(55) && !library.expenses.isEmpty()) {
            const Expense& expense = oneOf(library.expenses);
            const qint64 home
                = MatchOracle::toHomeAmount(library, expense.amount, expense.currency, expense.rateMicros);
            // Often exactly at the edge of the tolerance, or just past it.
            const qint64 tolerance = home > 9999 ? home / 100 : 100;
            const qint64 offsets[] = { 0, tolerance, -tolerance, tolerance + 1, -tolerance - 1, pick(-200, 200) };
            line.amount = -(home + (chance(40) ? 0 : offsets[pick(0, 5)]));
            line.date = chance(80) ? expense.date.addingDays(pick(-8, 8)) : line.date;
            if (chance(40))
                line.text += u' ' + expense.vendor;
        } else if (!library.documents.isEmpty()) {
            const Document& document = oneOf(library.documents);
            const qint64 due = MatchOracle::toHomeAmount(
                library, balance(library, document), document.currency, document.rateMicros);
            // Often exactly at the edge of "close to the balance", or just past it.
            const qint64 amounts[] = { 0, due, due - due / 10 - 100, due - due / 10 - 101, due - pick(0, due / 8 + 200),
                DocMath::totals(document).total };
            line.amount = amounts[pick(0, 5)];
            if (document.number && chance(60)) {
                QString number = *document.number;
                if (chance(30))
                    number = number.toLower();
                if (chance(20))
                    number.remove(u' ');
                line.text += u" NEFT "_s + number;
            }
        }
        if (chance(8) && !library.expenses.isEmpty())
            line.expenseID = oneOf(library.expenses).id;
        if (chance(5))
            line.ignored = true;
        if (chance(3))
            line.invoiceID = QUuid::createUuid();
        library.transactions.append(line);
    }

    std::mt19937 m_random;
};

} // namespace TestBooks
