#pragma once

#include "ForReading.h"
#include "Money/Day.h"

#include <QString>
#include <QUuid>
#include <optional>

// One of the user's bank accounts.
struct BankAccount {
    QUuid id = QUuid::createUuid();
    QString name;
    QString currency = QStringLiteral("INR");

    BankAccount() = default;
    BankAccount(QString accountName, QString code)
        : name(std::move(accountName))
        , currency(std::move(code))
    {
    }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const BankAccount&) const;
};

// One line of an imported bank statement; money in is positive, money out negative.
struct BankTransaction {
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> accountID;
    Day date;
    QString text; // the narration as the statement gives it
    qint64 amount = 0; // minor units of the home currency
    std::optional<qint64> balance;
    QString reference;
    QString source; // the statement's file name
    std::optional<QUuid> expenseID;
    std::optional<QUuid> invoiceID;
    std::optional<QUuid> paymentID;
    bool ignored = false;
    std::optional<QString> categoryHint;
    std::optional<QString> counterparty;

    BankTransaction() = default;
    // Compiled once, beside the line's other code, not in each reader: where the reader's list
    // grows it moves a line made here into place, and GCC, seeing the line's optional texts left
    // unset, took them for values read before they were set.
    explicit BankTransaction(ForReading);
    BankTransaction(const Day& day, QString narration, qint64 money)
        : date(day)
        , text(std::move(narration))
        , amount(money)
    {
    }

    // What a statement import recognises a line by: "day|amount|first 40 letters and digits of the
    // lower-cased text|reference", with character references such as «&amp;» decoded in both texts
    // until none is left («&amp;lt;» is «<») and a narration that is one text twice around " · " read as that text
    // once.
    QString fingerprint() const;
    bool isMatched() const { return expenseID.has_value() || paymentID.has_value(); }
    bool isOpen() const { return !expenseID && !paymentID && !ignored; }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const BankTransaction&) const;
};

// The exchange rate set for one foreign currency; identified by its currency.
struct FXRate {
    QString currency;
    qint64 rateMicros = 0; // one unit of the currency in the home currency, in millionths
    Day updated;

    FXRate() = default;
    FXRate(QString code, qint64 micros, const Day& day)
        : currency(std::move(code))
        , rateMicros(micros)
        , updated(day)
    {
    }

    const QString& id() const { return currency; }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const FXRate&) const;
};

size_t qHash(const BankAccount& account, size_t seed = 0) noexcept;
size_t qHash(const BankTransaction& transaction, size_t seed = 0) noexcept;
size_t qHash(const FXRate& rate, size_t seed = 0) noexcept;
