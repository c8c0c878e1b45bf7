#pragma once

#include "Models/Expense.h"

#include <optional>

class AppModel;

// Input tax needs a registered supplier's tax invoice, so under GST a new expense made without the
// vendor's valid GSTIN starts with its claim off, waiting for one: when a valid GSTIN arrives the
// claim turns on (as far as the expense's category claims), unless the user set the claim meanwhile.
// Only the books open remember which expenses wait; an expense the books held before keeps its claim.
namespace ClaimWait {

// Under GST without a valid vendor GSTIN: turns the new expense's claim off and has it wait.
void begin(AppModel& model, Expense& expense);
// Whether the expense's claim waits for the vendor's GSTIN.
bool waits(const AppModel& model, const QUuid& expense);
// For an expense about to be stored in place of `before`: a claim that waits stops waiting when the
// change sets the claim itself, or when it brings a valid GSTIN, which turns the claim on.
void settle(AppModel& model, const std::optional<Expense>& before, Expense& expense);

} // namespace ClaimWait
