#pragma once

#include <QString>

// One bucket of what clients owe, by days past the due date.
struct AgingRow {
    QString label; // "Not yet due", "1–30 days", "31–60 days", "61–90 days", "Over 90 days"
    qint64 amount = 0; // minor units of the home currency
    qint64 count = 0;

    QString id() const { return label; }

    bool operator==(const AgingRow&) const = default;
};

// The income of a period from one client name, in minor units of the home currency.
struct ClientIncome {
    QString name;
    qint64 amount = 0;

    bool operator==(const ClientIncome&) const = default;
};

size_t qHash(const AgingRow& row, size_t seed = 0) noexcept;
size_t qHash(const ClientIncome& row, size_t seed = 0) noexcept;
