#pragma once

#include "Models/Library.h"

#include <QString>

#include <vector>

// The texts the expense list searches, lower-cased and composed once per expense, so that a new
// search text only compares. Brought up to date with the books before each use; an expense whose
// searched fields did not change keeps its texts.
class ExpenseSearch {
public:
    // The search text as the list compares it: blanks trimmed from both ends (line breaks kept),
    // lower-cased and composed. Empty finds everything.
    static QString key(const QString& text);
    // A searched text as the list compares it.
    static QString comparable(const QString& text);

    // Makes the texts those of the library's expenses, in library order.
    void update(const Library& library);
    // Whether the key occurs in the vendor, the notes, the category's name or the plain amount of
    // the expense at that index of the library the texts were last brought up to date with.
    bool matches(qsizetype index, const QString& key) const;

private:
    struct Entry {
        QUuid id;
        // The fields the texts were made from, to see whether they still hold.
        QString vendor;
        QString notes;
        std::optional<QUuid> categoryID;
        qint64 amount = 0;
        QString currency;
        QString categoryName; // as the library named the category
        // What is compared.
        QString vendorText;
        QString notesText;
        QString categoryText;
        QString amountText;
    };

    bool holds(const Entry& entry, const Expense& expense, const QString& categoryName) const;
    Entry entry(const Expense& expense, const QString& categoryName) const;

    std::vector<Entry> m_entries;
};
