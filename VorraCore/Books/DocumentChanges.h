#pragma once

#include "Models/Library.h"

#include <QUuid>
#include <optional>

// What is done to a document after it was made. Operations that can fail throw BooksError and then
// leave the library exactly as it was.

// Voids an issued (or accepted or declined) document; its number stays taken. Expenses billed on it
// can be billed again. An unknown id changes nothing.
void voidDocument(Library& library, const QUuid& id);
// Deletes a draft and frees the expenses billed on it. An unknown id changes nothing.
void deleteDocument(Library& library, const QUuid& id);
// Stores a new draft with the document's lines (a credit note is copied as an invoice); nothing when
// no document has the id.
std::optional<Document> duplicate(Library& library, const QUuid& id, const Day& on);
// Stores a new invoice made from the estimate and links the estimate to it; nothing when the id is
// unknown or not an estimate's.
std::optional<Document> convertEstimate(Library& library, const QUuid& id, const Day& on);
