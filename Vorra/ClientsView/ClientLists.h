#pragma once

#include "Models/Library.h"

#include <QList>
#include <QString>

// The Clients screen's two lists: which records a search finds, in what order, and what their rows
// say under the name. One search text serves both lists; it is compared as every list's search
// compares (SearchText) and never trimmed.
namespace ClientLists {

// The positions in the library's clients of those the search finds (in the name, e-mail or tax ID,
// compared so on both sides): active ones first, then by lower-cased name in code-point order
// (canonically equivalent names alike), clients of one name in the library's order.
QList<qsizetype> clients(const Library& library, const QString& search);
// The positions of the catalogue items the search finds (in the name compared so, or in the HSN/SAC
// code as stored), in the library's order.
QList<qsizetype> items(const Library& library, const QString& search);

// Under a client's name: a foreign client's country and currency, else the state, else the tax ID,
// else an em dash.
QString secondLine(const Client& client);
// Under an item's name: its HSN/SAC code and unit, the empty ones left out.
QString secondLine(const CatalogItem& item);
// The initials of a name's first two words that begin with a letter (split at spaces only),
// upper-cased; "?" for none.
QString monogram(const QString& name);

} // namespace ClientLists
