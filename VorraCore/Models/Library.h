#pragma once

#include "BankTransaction.h"
#include "Business.h"
#include "Category.h"
#include "Client.h"
#include "Document.h"
#include "Expense.h"
#include "Line.h"
#include "NumberSeries.h"
#include "RecordList.h"
#include "RecurringExpense.h"

#include <QList>
#include <optional>

// The whole of one business's books as one value. Its lists are implicitly shared, so a copy is
// cheap and changing one record of a copy leaves the original alone; the three long lists keep
// their records in shared blocks, so that changing one record of a copy copies one block, not
// the whole list.
struct Library {
    qint64 version = 1; // kept as read; nothing migrates by it
    Business business;
    QList<Client> clients;
    QList<CatalogItem> items;
    QList<Category> categories = Category::defaults();
    QList<Project> projects;
    RecordList<Expense> expenses;
    QList<RecurringExpense> recurring;
    RecordList<Document> documents;
    QList<NumberSeries> series = defaultSeriesList();
    QList<BankAccount> accounts = { BankAccount(QStringLiteral("Current account"), QStringLiteral("INR")) };
    RecordList<BankTransaction> transactions;
    QList<CategoryRule> rules;
    QList<FXRate> rates;
    bool onboarded = false;

    // The first record of the list with the id; absent for an absent id or when none has it.
    std::optional<Client> client(const std::optional<QUuid>& id) const;
    std::optional<Document> document(const std::optional<QUuid>& id) const;
    std::optional<Expense> expense(const std::optional<QUuid>& id) const;
    std::optional<Category> category(const std::optional<QUuid>& id) const;
    std::optional<Project> project(const std::optional<QUuid>& id) const;
    // The first series of the kind.
    std::optional<NumberSeries> defaultSeries(DocKind kind) const;
    // 1,000,000 for the home currency, else the stored rate of the code (compared exactly).
    std::optional<qint64> rate(const QString& currency) const;
    qint64 fyStart() const { return business.fyStartMonth; }
    Currency home() const { return Currency::of(business.homeCurrency); }
    // The financial year that holds the day.
    FinancialYear fy(const Day& day) const;

    // The invoice, estimate and credit note series of a new library.
    static QList<NumberSeries> defaultSeriesList();

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const Library&) const;
};

size_t qHash(const Library& library, size_t seed = 0) noexcept;
