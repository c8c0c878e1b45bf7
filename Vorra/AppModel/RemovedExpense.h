#pragma once

#include "Models/Library.h"

#include <QList>
#include <QUuid>

#include <optional>

// What deleting an expense took out of the books, so that Undo can put back exactly that into
// whatever the books hold by then: the record at its place, its pairing with bank lines and the
// lines that re-billed it on drafts. Changes made since the delete stay.
struct RemovedExpense {
    struct DraftLine {
        QUuid document;
        qsizetype position = 0;
        Line line;
    };

    Expense expense;
    qsizetype position = 0;
    QList<QUuid> bankLines; // the lines that were paired with it
    QList<DraftLine> draftLines; // in document order, each document's lines in order

    // Deletes the expense from the books (deleteExpense) and records what went; absent, and the
    // books unchanged, when they hold no expense with that id.
    static std::optional<RemovedExpense> take(Library& library, const QUuid& id);

    // Puts the expense back at its old place (or last) with the links whose other side is still
    // there and free: a bank line that is still open is paired again, and lines go back on a
    // document that is still a draft. A link whose other side is gone or taken is left off the
    // expense too. False, and nothing changed, when the books already hold the expense.
    bool restore(Library& library) const;
};
