#pragma once

#include "Enumerations.h"
#include "ForReading.h"
#include "Money/Day.h"
#include "StoredText.h"
#include "Tax/TaxSplit.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One file in the library folder that belongs to an expense. It names the file; it owns none.
struct Attachment {
    QUuid id = QUuid::createUuid();
    QString path; // relative to the library folder, parts joined by "/"
    QString originalName; // the file's name when it was added
    QDateTime addedAt = QDateTime::currentDateTimeUtc(); // always the real clock

    Attachment() = default;
    explicit Attachment(ForReading)
        : id()
        , addedAt()
    {
    }
    Attachment(QString filePath, QString name)
        : path(std::move(filePath))
        , originalName(std::move(name))
    {
    }

    // The path ends in ".pdf", in any case.
    bool isPDF() const;

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const Attachment&) const;
};

// One outgoing payment of the business: a purchase or a mileage trip.
struct Expense {
    QUuid id = QUuid::createUuid();
    ExpenseKind kind = ExpenseKind::regular;
    Day date;
    QString vendor;
    QString vendorTaxID;
    qint64 amount = 0; // minor units of `currency`, tax included
    QString currency = QStringLiteral("INR");
    qint64 rateMicros = 1'000'000; // one unit of the currency in the home currency, in millionths
    qint64 tax = 0; // the tax included in `amount`
    TaxSplit taxSplit;
    bool claimTax = true;
    std::optional<QUuid> categoryID;
    std::optional<QUuid> projectID;
    std::optional<QUuid> clientID;
    PaymentMethod method = PaymentMethod::upi;
    bool billable = false;
    std::optional<QUuid> rebilledInvoiceID;
    QString notes;
    QList<Attachment> attachments;
    qint64 distanceMilli = 0; // thousandths of the business's distance unit
    qint64 mileageRateMinor = 0; // per whole distance unit
    std::optional<QUuid> recurringID;
    std::optional<QUuid> bankTxnID;
    std::optional<StoredText> ocrText; // the text read from the receipt
    QDateTime createdAt = QDateTime::currentDateTimeUtc(); // always the real clock

    Expense() = default;
    explicit Expense(ForReading)
        : id()
        , createdAt()
    {
    }
    explicit Expense(const Day& day)
        : date(day)
    {
    }

    // What the expense costs the business: the amount less the tax when the tax is claimed.
    qint64 cost() const;
    // The amount less the tax, whether or not the tax is claimed.
    qint64 net() const;

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const Expense&) const;
};

size_t qHash(const Attachment& attachment, size_t seed = 0) noexcept;
size_t qHash(const Expense& expense, size_t seed = 0) noexcept;
