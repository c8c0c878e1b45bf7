/*
 * Holds back the input-tax claim of a new expense until the vendor's GSTIN arrives. begin() marks
 * the expense in OpenBooks; settle() edits the expense in place before it is stored, and clears
 * the mark once the user or a valid GSTIN decides.
 */
#include "ClaimWait.h"

#include "AppModel.h"
#include "OpenBooks.h"

#include "Books/Expenses.h"

namespace ClaimWait {

void begin(AppModel& model, Expense& expense)
{
    OpenBooks& books = OpenBooks::of(model);
    if (!claimNeedsGSTIN(books.lib().business, expense))
        return;
    expense.claimTax = false;
    books.setClaimWaits(expense.id, true);
}

bool waits(const AppModel& model, const QUuid& expense)
{
    return OpenBooks::of(model).claimWaits(expense);
}

void settle(AppModel& model, const std::optional<Expense>& before, Expense& expense)
{
    OpenBooks& books = OpenBooks::of(model);
    if (!books.claimWaits(expense.id))
        return;
    if (before && expense.claimTax != before->claimTax) {
        // The user ticked the claim on or off: theirs from now on.
        books.setClaimWaits(expense.id, false);
        return;
    }
    if (claimNeedsGSTIN(books.lib().business, expense))
        return;
    const std::optional<Category> category = books.lib().category(expense.categoryID);
    // An expense whose category isn't found claims, as only a category can say no.
    expense.claimTax = category ? category->claimsTax : true;
    books.setClaimWaits(expense.id, false);
}

} // namespace ClaimWait
