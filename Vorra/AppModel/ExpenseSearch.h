#pragma once

#include "Models/Library.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The texts the expense list searches, made comparable (SearchText) once per expense and kept one after
// the other in a few long texts, so that a new search text is one pass over them. Brought up to date
// with the books before each use; only the expenses whose searched fields changed are made again.
class ExpenseSearch {
public:
    // The search text as the list compares it: blanks trimmed from both ends, then as every list's
    // search compares a text (SearchText). Empty finds everything.
    static QString key(const QString& text);

    // Makes the texts those of the library's expenses, in library order; many texts to make (books
    // just read) on a few threads.
    void update(const Library& library);
    // Marks, in library order, the expenses in whose vendor, notes, category name or plain amount
    // the (non-empty) key occurs. A key holding the one asked before (the text typed on) is looked
    // for only where that one was found, while the texts stay as they were.
    std::vector<bool> matching(const QString& key);

private:
    // The texts of up to kChunk expenses in a row: for each its vendor, notes, category name and
    // plain amount, each followed by a NUL.
    struct Chunk {
        QString text;
        std::vector<qsizetype> starts; // where each expense's text starts, and the end
    };
    static constexpr qsizetype kChunk = 256;
    using Difference = RecordList<Expense>::Difference;

    // The stretches of the books that changed, when every other expense is the very record it was in
    // the same place; none when expenses moved.
    std::optional<QList<Difference>> changedInPlace(const RecordList<Expense>& expenses) const;

    QStringView textOf(qsizetype index) const;
    // Marks, in library order, the expenses whose texts hold the key, among all or only among those
    // marked.
    std::vector<bool> allMatches(const QString& key) const;
    std::vector<bool> matchesAmong(const QString& key, const std::vector<bool>& candidates) const;
    bool unchanged(const Expense& now, const Expense& before, const QHash<QUuid, QString>& names) const;

    // The expenses and category names the texts were made from (shared with the books of then).
    RecordList<Expense> m_expenses;
    QHash<QUuid, QString> m_categoryNames;
    std::vector<Chunk> m_chunks;
    // The last key asked for and where it was found, marked in library order (a few kilobytes
    // however many expenses hold it), kept up to date while the texts change in place.
    struct Found {
        QString key;
        std::vector<bool> found;
    };
    std::optional<Found> m_last;
};
