// Statement import and matching on the large library (100,000 expenses, 50,000 bank lines):
// reading a 50,000-line CSV statement and adding it without duplicates, automatic matching of
// 10,000 open lines against the expenses and 20,000 invoices, and the suggestions of one line as
// the bank screen asks for them, plainly and through the index.
#include "BankImport/BankImport.h"
#include "BankImport/BankLines.h"
#include "BankImport/Matcher.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyFormat.h"
#include "support/LargeLibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

QString csvCell(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString money(qint64 amount)
{
    return MoneyFormat::plain(amount, Currency::inr());
}

QString dayText(const Day& day)
{
    return day.formatted(u"dd/MM/yyyy"_s);
}

// A bank's export of 50,000 lines: a preamble, then separate withdrawal and deposit columns with
// day-first dates. The first half repeats lines the books already hold (duplicates), the second
// half is new.
struct Statement {
    QTemporaryDir folder;
    QString path;
    Library library = makeLargeLibrary();

    Statement()
    {
        path = folder.filePath(u"statement.csv"_s);
        QString text = u"HDFC BANK Ltd.\nAccount No : 50100012345678\n\n"
                       "Date,Narration,Chq./Ref.No.,Value Dt,Withdrawal Amt.,Deposit Amt.,Closing Balance\n"_s;
        std::mt19937_64 random(7);
        qint64 balance = 10'000'000;
        for (qsizetype i = 0; i < 50'000; ++i) {
            BankTransaction line;
            if (i < 25'000) {
                line = library.transactions.at(i * 2);
            } else {
                line = BankTransaction(Day(2025, 1, 1).addingDays(qint64(random() % 150)),
                    u"UPI/"_s + QString::number(400000000000 + qint64(random() % 99999999)) + u"/NEW VENDOR "_s
                        + QString::number(i) + u"/okaxis/Payment"_s,
                    random() % 3 == 0 ? qint64(random() % 5'000'000) + 1 : -(qint64(random() % 500'000) + 1));
                line.reference = QString::number(100000000000 + i);
            }
            balance += line.amount;
            text += dayText(line.date) + u',' + csvCell(line.text) + u',' + line.reference + u',' + dayText(line.date)
                + u',' + (line.amount < 0 ? money(-line.amount) : QString()) + u','
                + (line.amount > 0 ? money(line.amount) : QString()) + u',' + money(balance) + u'\n';
        }
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }
};

Statement& statement()
{
    static Statement shared;
    return shared;
}

void importFiftyThousandLineCSV(benchmark::State& state)
{
    Statement& s = statement();
    AddedLines added;
    for (auto _ : state) {
        state.PauseTiming();
        Library library = s.library;
        state.ResumeTiming();
        const BankImport::Parsed parsed = BankImport::read(s.path, DateOrder::dmy, Currency::inr());
        added = addTransactions(library, parsed.transactions, library.accounts.first().id);
        benchmark::DoNotOptimize(added);
        state.PauseTiming();
        library = Library(); // freed outside the measurement
        state.ResumeTiming();
    }
    state.counters["added"] = double(added.added);
    state.counters["duplicates"] = double(added.duplicates);
}

// 25,000 documents give about 20,000 invoices. The stored lines are set aside, and 10,000 open
// lines are added: debits near unlinked expenses (some naming the vendor), credits paying or
// nearly paying issued invoices (some naming the number), and lines that fit nothing.
struct MatchBooks {
    Library library;
    QList<BankTransaction> debits;
    QList<BankTransaction> credits;
    qint64 invoices = 0;

    MatchBooks()
    {
        LargeLibrarySize size;
        size.documents = 25'000;
        library = makeLargeLibrary(size);
        for (BankTransaction& line : library.transactions) {
            if (line.isOpen())
                line.ignored = true;
        }
        std::mt19937_64 random(11);
        const auto below = [&random](qint64 n) { return qint64(random() % quint64(n)); };
        QList<qsizetype> unlinked;
        for (qsizetype i = 0; i < library.expenses.size(); ++i) {
            if (!library.expenses.at(i).bankTxnID && library.expenses.at(i).currency == u"INR"_s)
                unlinked.append(i);
        }
        const StatusIndex status(library);
        QList<qsizetype> due;
        for (qsizetype i = 0; i < library.documents.size(); ++i) {
            const Document& document = library.documents.at(i);
            if (document.kind == DocKind::invoice)
                ++invoices;
            if (document.kind == DocKind::invoice && document.state == DocState::issued && status.balance(document) > 0
                && document.currency == u"INR"_s)
                due.append(i);
        }
        for (qint64 i = 0; i < 10'000; ++i) {
            const qint64 roll = below(100);
            BankTransaction line;
            if (roll < 60) {
                const Expense& expense = library.expenses.at(unlinked.at(below(unlinked.size())));
                line = BankTransaction(expense.date.addingDays(below(5) - 2),
                    u"UPI/"_s + QString::number(400000000000 + i) + u'/'
                        + (below(2) == 0 ? expense.vendor.toUpper() : u"PAYEE"_s) + u"/okhdfc/Payment"_s,
                    -(expense.amount + (below(4) == 0 ? below(200) - 100 : 0)));
                debits.append(line);
            } else if (roll < 90) {
                const Document& document = library.documents.at(due.at(below(due.size())));
                const qint64 balance = status.balance(document);
                line = BankTransaction(document.issueDate.addingDays(below(30)),
                    u"NEFT CR-ICIC0000104-"_s + (document.billTo ? document.billTo->name.toUpper() : u"CLIENT"_s)
                        + (below(2) == 0 ? u"-"_s + document.number.value_or(QString()) : QString()),
                    below(3) == 0 ? balance - balance / 10 : balance);
                credits.append(line);
            } else {
                line = BankTransaction(
                    Day(2024, 6, 1).addingDays(below(300)), u"ATM WDL CASH"_s, -(below(900) + 1) * 100);
                debits.append(line);
            }
            line.accountID = library.accounts.first().id;
            library.transactions.append(line);
        }
    }
};

MatchBooks& matchBooks()
{
    static MatchBooks shared;
    return shared;
}

void autoMatchTenThousandOpenLines(benchmark::State& state)
{
    MatchBooks& b = matchBooks();
    qint64 linked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Library library = b.library;
        state.ResumeTiming();
        linked = autoMatch(library);
        benchmark::DoNotOptimize(linked);
        state.PauseTiming();
        library = Library();
        state.ResumeTiming();
    }
    state.counters["linked"] = double(linked);
    state.counters["expenses"] = double(b.library.expenses.size());
    state.counters["invoices"] = double(b.invoices);
}

// One call of the plain pass per iteration, for the next of the sample lines.
void suggestionsForOneLine(benchmark::State& state, bool credit)
{
    MatchBooks& b = matchBooks();
    const QList<BankTransaction>& lines = credit ? b.credits : b.debits;
    qsizetype next = 0;
    for (auto _ : state) {
        QList<MatchSuggestion> found = Matcher::suggestions(lines.at(next), b.library, 7);
        benchmark::DoNotOptimize(found);
        next = (next + 1) % lines.size();
    }
}

void suggestionsForOneDebit(benchmark::State& state)
{
    suggestionsForOneLine(state, false);
}

void suggestionsForOneCredit(benchmark::State& state)
{
    suggestionsForOneLine(state, true);
}

// The same through an index of the books, as a screen that draws many lines would hold it.
void suggestionsForOneLineIndexed(benchmark::State& state, bool credit)
{
    MatchBooks& b = matchBooks();
    // Made and warmed once, outside the measurement: buildMatchIndex measures that.
    static const Matcher::Index index(b.library);
    benchmark::DoNotOptimize(index.suggestions(b.debits.first(), 7));
    benchmark::DoNotOptimize(index.suggestions(b.credits.first(), 7));
    const QList<BankTransaction>& lines = credit ? b.credits : b.debits;
    qsizetype next = 0;
    qint64 found = 0;
    for (auto _ : state) {
        QList<MatchSuggestion> suggestions = index.suggestions(lines.at(next), 7);
        found += suggestions.size();
        benchmark::DoNotOptimize(suggestions);
        next = (next + 1) % lines.size();
    }
    state.counters["suggestions"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}

void suggestionsForOneDebitIndexed(benchmark::State& state)
{
    suggestionsForOneLineIndexed(state, false);
}

void suggestionsForOneCreditIndexed(benchmark::State& state)
{
    suggestionsForOneLineIndexed(state, true);
}

// Making the index and answering its first debit and first credit: what a change to the books costs
// the screen once.
void buildMatchIndex(benchmark::State& state)
{
    MatchBooks& b = matchBooks();
    for (auto _ : state) {
        const Matcher::Index index(b.library);
        benchmark::DoNotOptimize(index.suggestions(b.debits.first(), 7));
        benchmark::DoNotOptimize(index.suggestions(b.credits.first(), 7));
    }
}

} // namespace

BENCHMARK(importFiftyThousandLineCSV)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(autoMatchTenThousandOpenLines)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(suggestionsForOneDebit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(suggestionsForOneCredit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(suggestionsForOneDebitIndexed)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(suggestionsForOneCreditIndexed)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(buildMatchIndex)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
