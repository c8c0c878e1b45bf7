#pragma once

#include "ClientFigures.h"
#include "MonthFigures.h"

#include "Models/Library.h"
#include "Money/Day.h"

#include <QHash>

#include <memory>
#include <optional>

class AppModel;
class BankSuggestions;
class DocumentFigures;

// The counts and figures of the books that more than one screen shows, each worked out in one place,
// once for a state of the books, and read by every screen that shows it: a screen made anew finds
// them made. After a change only those of the lists that changed are worked out again.
class BookFigures {
public:
    explicit BookFigures(const AppModel& model);
    ~BookFigures();

    // The money of every document of the books (totals, taxable values, balances, and so statuses),
    // by position: worked out once, then only for the documents each change touched.
    const DocumentFigures& documentFigures();
    // What clients were billed and owe, what projects spent, who has expenses to bill.
    ClientFiguresCache& clients() { return m_clients; }
    // The bank lines not dealt with yet: neither matched nor set aside.
    qint64 openBankLines();
    // The expenses still without an amount.
    qint64 expensesWithoutAmount();
    // The issued invoices past their due date on which money is still owed.
    qint64 overdueInvoices(const Day& today);
    // The home screen's figures of the month that starts on `month`, on `today`.
    MonthFigures month(const Day& month, const Day& today);
    // The match suggestions of the open bank lines, with the index of the books they are asked of;
    // begun anew for other books read.
    BankSuggestions& bankSuggestions();

    // The rules, for books that no model holds.
    static qint64 openBankLines(const RecordList<BankTransaction>& lines);
    static qint64 expensesWithoutAmount(const RecordList<Expense>& expenses);
    static qint64 overdueInvoices(const DocumentFigures& figures, const Day& today);

private:
    // A count of the records of a list that pass a rule, kept from one state of the list to the next.
    template <typename Record>
    struct Count {
        RecordList<Record> counted; // shared with the list counted
        std::optional<qint64> count;

        template <typename Rule>
        qint64 of(const RecordList<Record>& list, Rule passes);
    };
    struct MonthKey {
        quint64 revision = 0;
        Day today;
        bool operator==(const MonthKey&) const = default;
    };

    const AppModel& m_model;
    std::unique_ptr<DocumentFigures> m_documents;
    ClientFiguresCache m_clients;
    Count<BankTransaction> m_openBankLines;
    Count<Expense> m_withoutAmount;
    Count<Document> m_overdue;
    Day m_overdueDay;
    std::optional<MonthKey> m_monthsKey;
    QHash<Day, MonthFigures> m_months; // by the first day of the month
    std::unique_ptr<BankSuggestions> m_bank;
    quint64 m_bankLoad = 0;
};
