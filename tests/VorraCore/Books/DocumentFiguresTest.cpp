#include "Books/DocumentFigures.h"

#include "../RandomBooks.h"

#include <gtest/gtest.h>

// Figures carried from one state of the books to the next, through random edits, must be the
// figures worked out afresh, and must agree with the plain rules of the books.
TEST(DocumentFigures, CarriedThroughEditsEqualFiguresWorkedOutAfresh)
{
    const Day today(2024, 3, 10);
    qint64 edits = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        TestBooks::RandomBooks random(seed);
        Library library = random.make(700, 50, 50);
        DocumentFigures carried(library);
        for (int step = 0; step < 60; ++step) {
            const Library before = library;
            random.edit(library);
            const DocumentFigures previous = carried;
            carried = carried.updatedTo(library);
            ++edits;
            ASSERT_TRUE(carried.answersFor(library));
            EXPECT_EQ(previous.answersFor(library), library.documents.isSharedWith(before.documents));
            const DocumentFigures fresh(library);
            ASSERT_EQ(carried.size(), library.documents.size());
            for (qsizetype i = 0; i < library.documents.size(); ++i)
                ASSERT_EQ(carried.at(i), fresh.at(i)) << "seed " << seed << " step " << step << " document " << i;
        }
        for (qsizetype i = 0; i < library.documents.size(); ++i) {
            const Document& document = library.documents.at(i);
            ASSERT_EQ(carried.at(i).balance, balance(library, document));
            ASSERT_EQ(carried.at(i).total, DocMath::totals(document).total);
            ASSERT_EQ(carried.at(i).taxable, DocMath::totals(document).taxable);
            ASSERT_EQ(carried.status(i, today), status(library, document, today));
            ASSERT_EQ(carried.daysOverdue(i, today), daysOverdue(library, document, today));
        }
    }
    EXPECT_EQ(edits, 360);
}

// Books that did not change share the figures; a change of one document keeps the others' figures.
TEST(DocumentFigures, UnchangedBooksShareTheirFigures)
{
    Library library = TestBooks::RandomBooks(7).make();
    const DocumentFigures figures(library);
    const Library copy = library;
    const DocumentFigures same = figures.updatedTo(copy);
    EXPECT_EQ(&same.at(0), &figures.at(0));
    library.business.name = QStringLiteral("Renamed");
    EXPECT_TRUE(figures.answersFor(library));
    library.documents[5].payments.clear();
    EXPECT_FALSE(figures.answersFor(library));
}
