#pragma once

#include "Models/Library.h"

#include <QUuid>

#include <functional>
#include <optional>

class AppModel;

// Making, editing and deleting expenses and recurring expenses, each one write of the model's books.
namespace ExpenseActions {

// How long after a delete its receipt files move into "Removed", if its Undo is no longer offered
// by then (else once it is no longer offered), unless the delete was taken back.
inline constexpr int kRemoveReceiptsAfterMs = 6000;

// Where the tax split of an expense being written comes from.
enum class SplitSource {
    asBefore, // the split it had, or none: one the program worked out follows the vendor's state
    readFromReceipt, // read from its receipt just now: it stays as long as it adds up to the tax
};

// A new expense of today in the home currency (a mileage trip, paid in cash, when asked),
// selected on the expenses screen; its editor takes the keyboard. Under GST its claim waits for the
// vendor's GSTIN (ClaimWait).
Expense newExpense(AppModel& model, bool mileage = false);
// Writes the expense in the form the books store it (storedForm), a claim waiting for the vendor's
// GSTIN settled.
void update(AppModel& model, const Expense& expense, SplitSource source = SplitSource::asBefore);
// Files the expense under the category; when it carries tax, its claim follows the category's, but
// a claim waiting for the vendor's GSTIN waits on. Nothing when the books no longer hold the expense.
void setCategory(AppModel& model, const QUuid& expense, const QUuid& category);
// Deletes the expense and offers its Undo; once the Undo is no longer offered, its receipt files
// move into "Removed".
void deleteExpense(AppModel& model, const QUuid& id);
// Makes the expense the first of a recurring expense repeating at the frequency, and says so.
void makeRecurring(AppModel& model, const QUuid& id, Frequency frequency);

// The expense as the books store it: a mileage amount worked out, the rate of the home currency,
// the tax split as the regime splits it: under GST worked out again when it does not add up to the
// tax, or when it was worked out for the vendor's state of `before` (the expense as the books hold
// it, none for a new one) and that state changed.
Expense storedForm(const Library& library, Expense expense, const std::optional<Expense>& before,
    SplitSource source = SplitSource::asBefore);

// Makes a project for the expense's client ("<client> project", or "New project" without one),
// files the expense under it and says so; the project made, none when the expense has gone.
std::optional<Project> addProject(AppModel& model, const QUuid& expense);

void changeRecurring(AppModel& model, const QUuid& recurring, const std::function<void(RecurringExpense&)>& change);
// Stops the recurring expense: it leaves the books.
void stopRecurring(AppModel& model, const QUuid& recurring);

} // namespace ExpenseActions
