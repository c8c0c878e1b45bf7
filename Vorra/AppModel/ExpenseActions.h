#pragma once

#include "Models/Library.h"

#include <QUuid>

#include <functional>
#include <optional>

class AppModel;

// Making, editing and deleting expenses and recurring expenses, each one write of the model's books.
namespace ExpenseActions {

// How long a deleted expense's Undo is on offer before its receipt files move into "Removed".
inline constexpr int kRemoveReceiptsAfterMs = 6000;

// A new expense of today in the home currency (a mileage trip, paid in cash, when asked),
// selected on the expenses screen; its editor takes the keyboard.
Expense newExpense(AppModel& model, bool mileage = false);
// Writes the expense in the form the books store it (storedForm).
void update(AppModel& model, const Expense& expense);
// Deletes the expense and offers its Undo; once the Undo is no longer offered, its receipt files
// move into "Removed".
void deleteExpense(AppModel& model, const QUuid& id);
// Makes the expense the first of a recurring expense repeating at the frequency, and says so.
void makeRecurring(AppModel& model, const QUuid& id, Frequency frequency);

// The expense as the books store it: a mileage amount worked out, the rate of the home currency,
// the tax split as the regime splits it.
Expense storedForm(const Library& library, Expense expense);

// Makes a project for the expense's client ("<client> project", or "New project" without one),
// files the expense under it and says so; the project made, none when the expense has gone.
std::optional<Project> addProject(AppModel& model, const QUuid& expense);

void changeRecurring(AppModel& model, const QUuid& recurring, const std::function<void(RecurringExpense&)>& change);
// Stops the recurring expense: it leaves the books.
void stopRecurring(AppModel& model, const QUuid& recurring);

} // namespace ExpenseActions
