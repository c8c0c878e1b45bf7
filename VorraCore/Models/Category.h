#pragma once

#include <QList>
#include <QString>
#include <QUuid>

// An expense category.
struct Category {
    QUuid id = QUuid::createUuid();
    QString name;
    QString symbol; // the name of the symbol image drawn for the category
    QString colorHex; // RRGGBB without "#"
    bool claimsTax = true; // tax paid in this category is claimed as input tax

    Category() = default;
    Category(QString categoryName, QString symbolName, QString color, bool claims)
        : name(std::move(categoryName))
        , symbol(std::move(symbolName))
        , colorHex(std::move(color))
        , claimsTax(claims)
    {
    }

    // The thirteen categories a new library starts with, each with a new id on every call.
    static QList<Category> defaults();

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const Category&) const;
};

// A text rule that files a vendor under a category.
struct CategoryRule {
    QUuid id = QUuid::createUuid();
    QString contains; // looked for, lower-cased, in the lower-cased vendor
    QUuid categoryID;
    QString vendor; // free text, kept as stored

    CategoryRule() = default;
    CategoryRule(QString text, const QUuid& category, QString vendorText = QString())
        : contains(std::move(text))
        , categoryID(category)
        , vendor(std::move(vendorText))
    {
    }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const CategoryRule&) const;
};

size_t qHash(const Category& category, size_t seed = 0) noexcept;
size_t qHash(const CategoryRule& rule, size_t seed = 0) noexcept;
