#pragma once

#include "Business.h"
#include "Enumerations.h"
#include "ForReading.h"
#include "Line.h"
#include "Money/Day.h"
#include "Tax/SupplyType.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One payment received against a document, in minor units of the document's currency.
struct Payment {
    QUuid id = QUuid::createUuid();
    Day date;
    qint64 amount = 0;
    qint64 tds = 0; // tax deducted at source by the payer
    PaymentMethod method = PaymentMethod::bank;
    QString reference;
    std::optional<QUuid> bankTxnID;

    Payment() = default;
    explicit Payment(ForReading)
        : id()
    {
    }
    Payment(const Day& day, qint64 paid, qint64 deducted, PaymentMethod how)
        : date(day)
        , amount(paid)
        , tds(deducted)
        , method(how)
    {
    }

    // The part of the balance the payment settles: the amount plus the TDS (saturated).
    qint64 settles() const;

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const Payment&) const;
};

// One invoice, estimate or credit note.
struct Document {
    QUuid id = QUuid::createUuid();
    DocKind kind = DocKind::invoice;
    DocState state = DocState::draft;
    std::optional<QString> number; // taken from the series on issuing
    std::optional<QUuid> seriesID;
    Day issueDate;
    Day dueDate; // for an estimate, the last day it is valid
    std::optional<QUuid> clientID;
    std::optional<PartySnapshot> billTo; // filled on issuing
    std::optional<PartySnapshot> seller; // filled on issuing
    std::optional<QString> placeOfSupply; // two-digit GST state code
    bool lut = true;
    SupplyType supply = SupplyType::intraState;
    QString currency = QStringLiteral("INR");
    qint64 rateMicros = 1'000'000; // one unit of the currency in the home currency, in millionths
    QList<Line> lines;
    QString notes;
    QString terms;
    QString reference;
    QList<Payment> payments;
    bool roundOff = true;
    std::optional<QUuid> linkedID; // a credit note's invoice, or the invoice made from an estimate
    QString reason;
    std::optional<Day> sentOn;
    qint64 remindersSent = 0;
    std::optional<Day> lastReminder;
    QDateTime createdAt = QDateTime::currentDateTimeUtc(); // always the real clock

    Document() = default;
    explicit Document(ForReading)
        : id()
        , createdAt()
    {
    }
    Document(DocKind docKind, const Day& issue, const Day& due)
        : kind(docKind)
        , issueDate(issue)
        , dueDate(due)
    {
    }

    // The number, or "Draft" while there is none.
    QString displayNumber() const;
    bool isIssued() const { return state != DocState::draft; }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const Document&) const;
};

size_t qHash(const Payment& payment, size_t seed = 0) noexcept;
size_t qHash(const Document& document, size_t seed = 0) noexcept;
