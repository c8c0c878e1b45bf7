#pragma once

class QAbstractButton;
class QMenu;
class QWidget;

// The control a press reaches: the button a press on a widget presses, the control a menu acts for,
// and the dialog whose default button Return presses.
namespace Press {

// The button a press on the widget presses: the widget or the button it is part of, when that
// button acts. A checkable button chooses a value, as a field does, and acts on nothing. A button
// that cannot act now (disabled, as a sheet's is while its amount is 0) counts too: the person
// pressing it learns why nothing happens.
QAbstractButton* buttonOf(QWidget* widget);

// The control a menu was opened from, what its items act in: the button whose menu it is (for a menu
// opened from another, the button of the first, found in the menu's window or the active one), else
// the nearest widget above it that is no menu (the list whose row it is about, the menu bar).
QWidget* openerOf(const QMenu* menu);

// Whether the widget is in a dialog (a sheet, a question, a chooser): a window whose default button
// Return and Enter press, and which Escape closes, from wherever the keyboard is in it.
bool isDialog(const QWidget* widget);

} // namespace Press
