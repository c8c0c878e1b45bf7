#pragma once

#include "Books/DocMath.h"
#include "Models/Library.h"

#include <QString>
#include <QUuid>
#include <optional>

// Making documents and issuing them. Operations that can fail throw BooksError and then leave the
// library exactly as it was.

// A new, unstored draft of the kind for the client on the day, with the business's defaults.
Document newDocument(const Library& library, DocKind kind, const std::optional<Client>& client, const Day& on);
// Fills the client, currency, exchange rate, place of supply and supply type of a document.
void applyClient(const Library& library, const Client& client, Document& document);
// Works out a draft's supply type again from the business, its client and its place of supply.
// Documents that are not drafts are left alone.
void refreshSupply(const Library& library, Document& document);
// Replaces the first document with the same id in place, or appends the document.
void upsert(Library& library, const Document& document);
DocTotals totals(const Library& library, const Document& document);
// Numbers a draft from its series and freezes the buyer's and seller's details; returns the number.
QString issue(Library& library, const QUuid& id, const std::optional<Day>& on);
