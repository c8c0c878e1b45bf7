#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// What the expenses of one category cost in a period, in minor units of the home currency. The
// expenses without a category, and those whose category no longer exists, are shown as
// "Uncategorised".
struct CategoryRow {
    std::optional<QUuid> categoryID;
    QString name;
    QString symbol;
    QString colorHex;
    qint64 amount = 0;
    qint64 count = 0;

    // The category id in upper-case hexadecimal groups, or "none".
    QString id() const;

    bool operator==(const CategoryRow&) const = default;
};

size_t qHash(const CategoryRow& row, size_t seed = 0) noexcept;
