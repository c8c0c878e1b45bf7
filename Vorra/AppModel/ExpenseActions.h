#pragma once

#include "Models/Library.h"

#include <QUuid>

#include <functional>
#include <optional>

class AppModel;

// Acts on expenses and recurring expenses beside the model's own (new, update, delete), each one
// write of the model's books.
namespace ExpenseActions {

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
