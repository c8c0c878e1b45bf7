#pragma once

#include "Sheet.h"

#include <functional>

class AppModel;
class QDialog;
class QWidget;

// The dialogs that show the model's open sheet, one maker per kind of sheet. The sheet host asks
// for the dialog of the sheet that opens, shows it with open() and clears the model's sheet when
// it finishes; each dialog deletes itself when it closes.
namespace SheetRegistry {

using Maker = std::function<QDialog*(AppModel& model, const Sheet& sheet, QWidget* parent)>;

// Puts the maker of a kind in place of any earlier one.
void add(Sheet::Kind kind, Maker maker);
// A new dialog for the sheet over the parent window; null for a kind without a maker.
QDialog* make(AppModel& model, const Sheet& sheet, QWidget* parent);

} // namespace SheetRegistry

// Adds the makers of the payment, credit note, reminder, re-bill, recurring expenses, exchange
// rates, year-end export and onboarding sheets.
void registerSheets();
