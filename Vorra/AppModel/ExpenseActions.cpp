/*
 * Each action works out a changed record from the open books and writes it back as one change, so
 * the project and the expense filed in it, for example, reach the books together. Edits through
 * update, setCategory and addProject pass through storedForm first, which settles the figures that
 * follow from others: the mileage amount, the home currency rate and the tax split. Deleting and
 * adding a project also offer an Undo, which works on the books as they are when it runs, so later
 * changes to other records survive it. Selection and screen are changed after the books are
 * written.
 */
#include "ExpenseActions.h"

#include "AppModel.h"
#include "ClaimWait.h"
#include "DeletedReceipts.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "RecordEdits.h"
#include "RemovedExpense.h"
#include "ScreenState.h"
#include "Selection.h"
#include "Toast.h"

#include "Books/Expenses.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The expense list and the actions on one expense: new, update, delete with its Undo, and the
// receipt files of a deleted expense moved into "Removed" once the Undo is no longer offered.

namespace ExpenseActions {

void deleteExpense(AppModel& model, const QUuid& id)
{
    Library books = OpenBooks::of(model).lib();
    // Takes the expense out of the local copy and keeps what restore needs; for an unknown id the
    // copy is dropped and the books stay untouched.
    std::optional<RemovedExpense> removed = RemovedExpense::take(books, id);
    if (!removed)
        return;
    OpenBooks::of(model).setLib(std::move(books));

    // Asked after the write, so the expense selected instead comes from books that no longer hold
    // the deleted one.
    if (Selection::of(model).selectedExpense() == id)
        Selection::of(model).setSelectedExpense(model.firstListedExpense());

    // Shared by the Undo, the end of its offer and the timer, which can run in different orders;
    // the last of them to let go frees it.
    auto receipts = std::make_shared<DeletedReceipts>(model, removed->expense);
    // Copied before the removed record is moved into the Undo, since the toast text still needs
    // it.
    const QString vendor = removed->expense.vendor;
    auto undo = ModelActions::undoInTheseBooks(model, [removed = std::move(*removed), receipts](AppModel& current) {
        Library restored = OpenBooks::of(current).lib();
        // When the expense cannot be put back, neither the books nor the selection change, and the
        // receipts are not marked as undone.
        if (!removed.restore(restored))
            return;
        receipts->undone();
        OpenBooks::of(current).setLib(std::move(restored));
        Selection::of(current).setSelectedExpense(removed.expense.id);
    });
    // The files move six seconds after the delete, or once its Undo is no longer offered when that
    // is later (an Undo stays on offer beneath the toast of a delete made after it).
    receipts->offeredAs(Toast::of(model).offerUndo(u"Deleted "_s + (vendor.isEmpty() ? u"expense"_s : vendor),
        u"trash"_s, { std::move(undo), {}, [receipts] { receipts->offerEnded(); } }));
    model.scheduler().after(kRemoveReceiptsAfterMs, [receipts] { receipts->timeCame(); });
}

Expense newExpense(AppModel& model, bool mileage)
{
    const Library& books = OpenBooks::of(model).lib();
    const Business& business = books.business;
    Expense expense(Day::today());
    expense.currency = business.homeCurrency;
    expense.rateMicros = 1'000'000;
    if (mileage) {
        expense.kind = ExpenseKind::mileage;
        expense.method = PaymentMethod::cash;
        expense.vendor = u"Trip"_s;
        // The rate is copied into the trip, and storedForm reads it from there, so a later change
        // of the business rate leaves this trip's amount alone.
        expense.mileageRateMinor = business.mileageRateMinor;
        expense.claimTax = false;
        // Found by its exact name; without such a category the trip keeps the category it was
        // constructed with.
        const auto found = std::find_if(books.categories.cbegin(), books.categories.cend(),
            [](const Category& category) { return category.name == u"Mileage"_s; });
        if (found != books.categories.cend())
            expense.categoryID = found->id;
    } else {
        expense.method = business.isIndia() ? PaymentMethod::upi : PaymentMethod::card;
        ClaimWait::begin(model, expense);
    }
    OpenBooks::of(model).changeLib([&expense](Library& lib) { lib.expenses.append(expense); });
    Selection::of(model).markFresh(expense.id);
    Selection::of(model).setSelectedExpense(expense.id);
    ScreenState::of(model).setScreen(Screen::expenses);
    return expense;
}

void update(AppModel& model, const Expense& expense, SplitSource source)
{
    const Library& books = OpenBooks::of(model).lib();
    const qsizetype at = OpenBooks::of(model).expenseIndex(expense.id);
    const std::optional<Expense> before = at < 0 ? std::nullopt : std::optional(books.expenses.at(at));
    Expense stored = storedForm(books, expense, before, source);
    ClaimWait::settle(model, before, stored);
    // Written where it was found (the change is made to a copy of these very books), or added.
    OpenBooks::of(model).changeLib([&stored, at](Library& lib) {
        if (at < 0)
            lib.expenses.append(stored);
        else
            lib.expenses[at] = stored;
    });
}

void setCategory(AppModel& model, const QUuid& expenseID, const QUuid& categoryID)
{
    std::optional<Expense> expense = OpenBooks::of(model).expense(expenseID);
    if (!expense)
        return;
    expense->categoryID = categoryID;
    const std::optional<Category> category = OpenBooks::of(model).lib().category(categoryID);
    // An expense without tax, or a category the books do not hold, leaves the claim as it was; the
    // category id is written either way.
    if (category && expense->tax > 0 && !ClaimWait::waits(model, expenseID))
        expense->claimTax = category->claimsTax;
    update(model, *expense);
}

Expense storedForm(const Library& library, Expense expense, const std::optional<Expense>& before, SplitSource source)
{
    if (expense.kind == ExpenseKind::mileage)
        expense.amount = mileageAmount(expense.distanceMilli, expense.mileageRateMinor);
    // Rates are in millionths, so 1,000,000 is a rate of 1; an expense in another currency keeps
    // its own rate.
    if (expense.currency == library.business.homeCurrency)
        expense.rateMicros = 1'000'000;
    if (library.business.isIndia()) {
        // With a tax of 1800, a split adding up to 900 is worked out again, while one adding up to
        // 1800 is kept unless the vendor's state calls for another.
        if (expense.taxSplit.total() != expense.tax) {
            splitTax(library, expense);
        } else if (source == SplitSource::asBefore && before) {
            followVendorState(library, before->vendorTaxID, expense);
        }
    } else {
        // Outside India the whole tax goes in the last part, so a tax of 500 is stored as 0, 0, 0
        // and 500, whatever split came in.
        expense.taxSplit = TaxSplit { 0, 0, 0, expense.tax };
    }
    return expense;
}

std::optional<Project> addProject(AppModel& model, const QUuid& expenseID)
{
    std::optional<Expense> expense = OpenBooks::of(model).expense(expenseID);
    if (!expense)
        return std::nullopt;
    const std::optional<Client> client = OpenBooks::of(model).lib().client(expense->clientID);
    const Project project(client ? client->name + u" project"_s : u"New project"_s, expense->clientID);
    // Read before the new project overwrites it, as the Undo needs it.
    const std::optional<QUuid> previous = expense->projectID;
    expense->projectID = project.id;
    // The expense serves as its own earlier state: only its project changed, so the vendor's tax
    // id is the same on both sides.
    const Expense stored = storedForm(OpenBooks::of(model).lib(), *expense, expense);
    OpenBooks::of(model).changeLib([&](Library& library) {
        library.projects.append(project);
        upsert(library, stored);
    });
    // Undo puts the expense back in the project it was in, and takes the new one away unless
    // something was filed in it since.
    auto undo = ModelActions::undoInTheseBooks(model, [made = project.id, expenseID, previous](AppModel& current) {
        // Looked up again when the Undo runs, because expenses added or deleted since may have
        // shifted its place. If it has gone, or was filed elsewhere, it is left alone.
        const qsizetype at = OpenBooks::of(current).expenseIndex(expenseID);
        OpenBooks::of(current).changeLib([&](Library& library) {
            if (at >= 0 && library.expenses.at(at).projectID == made) {
                Expense moved = library.expenses.at(at);
                moved.projectID = previous;
                library.expenses[at] = moved;
            }
            // Checked after the expense has moved back, otherwise that expense would itself count
            // as a use and the project would stay.
            const bool used = std::any_of(library.expenses.begin(), library.expenses.end(),
                [&made](const Expense& e) { return e.projectID == made; });
            if (!used)
                library.projects.removeIf([&made](const Project& p) { return p.id == made; });
        });
    });
    Toast::of(model).offerUndo(
        u"Project added. Rename it under Clients."_s, u"folder.badge.plus"_s, { std::move(undo) });
    return project;
}

void changeRecurring(AppModel& model, const QUuid& recurring, const std::function<void(RecurringExpense&)>& change)
{
    RecordEdits::change(model, &Library::recurring, recurring, change);
}

void stopRecurring(AppModel& model, const QUuid& recurring)
{
    RecordEdits::remove(model, &Library::recurring, recurring);
}

} // namespace ExpenseActions
