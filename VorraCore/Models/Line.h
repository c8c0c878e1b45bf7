#pragma once

#include "ForReading.h"

#include <QString>
#include <QUuid>
#include <optional>

// A product or service the business sells again and again, ready to be put on a document.
struct CatalogItem {
    QUuid id = QUuid::createUuid();
    QString name;
    QString detail;
    QString hsn; // HSN code (goods) or SAC code (services)
    QString unit = QStringLiteral("nos");
    qint64 priceMinor = 0; // carries no currency of its own
    qint64 taxBP = 1800;

    CatalogItem() = default;
    explicit CatalogItem(QString itemName)
        : name(std::move(itemName))
    {
    }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const CatalogItem&) const;
};

// One line of an invoice, estimate or credit note.
struct Line {
    QUuid id = QUuid::createUuid();
    QString name;
    QString detail;
    QString hsn;
    qint64 qtyMilli = 1000; // thousandths of a unit
    QString unit = QStringLiteral("nos");
    qint64 priceMinor = 0; // minor units of the document's currency
    qint64 discountBP = 0;
    qint64 taxBP = 1800;
    std::optional<QUuid> expenseID; // the expense this line re-bills

    Line() = default;
    explicit Line(ForReading)
        : id()
    {
    }
    // A line of `qty` thousandths at `price` minor units each.
    Line(QString lineName, qint64 qty, qint64 price, qint64 rateBP)
        : name(std::move(lineName))
        , qtyMilli(qty)
        , priceMinor(price)
        , taxBP(rateBP)
    {
    }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const Line&) const;
};

size_t qHash(const CatalogItem& item, size_t seed = 0) noexcept;
size_t qHash(const Line& line, size_t seed = 0) noexcept;
