#pragma once

#include "Money/Day.h"
#include "Tax/TaxSplit.h"

#include <QString>

#include <optional>

// What was read from one receipt: the fields that fill a new expense, and the text they came from.
struct ReceiptGuess {
    QString vendor;
    std::optional<Day> date;
    // The amount paid, in paise-like minor units read with two decimals.
    std::optional<qint64> total;
    // The tax included in the total; only ever above 0 and below the total.
    std::optional<qint64> tax;
    // Zero whenever tax is absent.
    TaxSplit taxSplit;
    // Fifteen upper-case characters, or empty.
    QString gstin;
    std::optional<QString> currency;
    // The cleaned lines joined with line feeds.
    QString text;

    // Whether the receipt gave a vendor, a date or a total; a GSTIN, currency or tax alone do not count.
    bool foundAnything() const { return !vendor.isEmpty() || date.has_value() || total.has_value(); }

    bool operator==(const ReceiptGuess&) const = default;
};

size_t qHash(const ReceiptGuess& guess, size_t seed = 0) noexcept;
