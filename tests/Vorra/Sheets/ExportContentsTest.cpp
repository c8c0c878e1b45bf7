/*
 * Checks the figures and texts the year-end export offers: how much a year's bundle holds, which
 * financial years can be chosen and how the summaries are described. The functions take a library,
 * a business or a day as arguments, so the tests build small values by hand and need no sheet or
 * model.
 */
#include "SheetBooks.h"

#include "Sheets/ExportContents.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

Document document(DocKind kind, DocState state, const Day& issued)
{
    Document d(kind, issued, issued);
    d.state = state;
    return d;
}

} // namespace

TEST(ExportContents, CountsWhatTheBundleOfTheYearHolds)
{
    Library lib;
    lib.documents = {
        document(DocKind::invoice, DocState::issued, Day(2024, 4, 1)), // the first day
        document(DocKind::invoice, DocState::void_, Day(2025, 3, 31)), // the last day, void
        document(DocKind::creditNote, DocState::issued, Day(2024, 9, 9)),
        document(DocKind::invoice, DocState::draft, Day(2024, 9, 9)), // drafts are not PDFs
        document(DocKind::estimate, DocState::accepted, Day(2024, 9, 9)), // nor estimates
        document(DocKind::invoice, DocState::issued, Day(2025, 4, 1)), // the next year
    };
    lib.expenses = { SheetBooks::expenseWithFiles(Day(2024, 5, 1), 0), SheetBooks::expenseWithFiles(Day(2024, 6, 1), 3),
        SheetBooks::expenseWithFiles(Day(2025, 4, 1), 1) };
    // Two invoices and the credit note make 3, two expenses fall in the year, and their 0 and 3
    // files make 3.
    EXPECT_EQ(ExportContents::count(lib, FinancialYear { 2024, 4 }), (ExportContents::Counts { 3, 2, 3 }));
    EXPECT_EQ(ExportContents::count(lib, FinancialYear { 2025, 4 }), (ExportContents::Counts { 1, 1, 1 }));
    EXPECT_EQ(ExportContents::count(Library(), FinancialYear { 2025, 4 }), (ExportContents::Counts {}));
}

TEST(ExportContents, OffersTheYearsOfEveryDocumentExpenseAndTodayNewestFirst)
{
    Library lib;
    // A draft estimate is never counted as a PDF, yet its date still offers a year. February 2021
    // lies before April, so it belongs to 2020-21.
    lib.documents = { document(DocKind::estimate, DocState::draft, Day(2021, 2, 1)) };
    lib.expenses
        = { SheetBooks::expenseWithFiles(Day(2023, 4, 1), 0), SheetBooks::expenseWithFiles(Day(2023, 5, 1), 0) };
    const QList<FinancialYear> years = ExportContents::years(lib, Day(2025, 6, 15));
    QStringList labels;
    for (const FinancialYear& year : years)
        labels.append(year.label());
    // The two expenses of 2023 share a year, which is listed once; 2025-26 comes from today's date
    // alone.
    EXPECT_EQ(labels, QStringList({ u"2025-26"_s, u"2023-24"_s, u"2020-21"_s }));

    // A year that starts in January lies within one calendar year, so its label is a single
    // number.
    lib.business.fyStartMonth = 1;
    EXPECT_EQ(ExportContents::years(lib, Day(2025, 6, 15)).first().label(), u"2025"_s);
    // Empty books still offer the current year, so the list is not empty.
    EXPECT_EQ(ExportContents::years(Library(), Day(2025, 6, 15)).size(), 1);
}

TEST(ExportContents, SummariesNameTheReturnsOrTheBooksOwnTax)
{
    Business b;
    EXPECT_EQ(ExportContents::summaries(b), u"P&L, GST (3B and GSTR-1 style)"_s);
    b.regime = TaxRegime::simple;
    b.taxName = u"VAT"_s;
    EXPECT_EQ(ExportContents::summaries(b), u"P&L, VAT"_s);
    b.taxName.clear();
    EXPECT_EQ(ExportContents::summaries(b), u"P&L, "_s);
}
