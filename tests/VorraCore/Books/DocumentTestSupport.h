#pragma once

#include "Books/BooksError.h"
#include "Models/Library.h"
#include "support/BooksBuilder.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>

// Small books for the document tests: a Karnataka business with one Karnataka client.
namespace DocumentTest {

using namespace Qt::Literals::StringLiterals;

inline Library books()
{
    return BooksBuilder()
        .address(u"12 MG Road, Bengaluru"_s)
        .email(u"hello@kaveri.example"_s)
        .client({ .name = u"Nandi Foods"_s, .stateCode = u"29"_s, .address = u"4 Lake View, Mysuru"_s })
        .build();
}

inline const Client& firstClient(const Library& library)
{
    return library.clients.first();
}

// A line of one unit at the price, without tax unless a rate is given.
inline Line unitLine(qint64 priceMinor, qint64 taxBP = 0)
{
    return Line(u"Work"_s, 1000, priceMinor, taxBP);
}

// A document stored as it is, in the state given, with exact (unrounded) totals.
inline Document stored(
    Library& library, DocKind kind, DocState state, QList<Line> lines, const Day& due = { 2025, 6, 30 })
{
    Document document(kind, { 2025, 6, 1 }, due);
    document.state = state;
    document.clientID = library.clients.isEmpty() ? std::nullopt : std::optional(library.clients.first().id);
    document.lines = std::move(lines);
    document.roundOff = false;
    library.documents.append(document);
    return document;
}

// Runs the operation, expects the error and a library exactly as before.
inline void expectRefused(Library& library, const std::function<void()>& operation, const BooksError& expected)
{
    const Library before = library;
    try {
        operation();
        ADD_FAILURE() << "expected: " << expected.what();
    } catch (const BooksError& error) {
        EXPECT_EQ(error, expected) << "got: " << error.what() << "\nexpected: " << expected.what();
    }
    EXPECT_TRUE(library == before) << "the library changed: " << expected.what();
}

} // namespace DocumentTest
