#pragma once

#include <QAccessible>
#include <QString>

#include <optional>

class QMenu;
class QWidget;

// What assistive technology learns of the application beyond what Qt tells of its own classes.
namespace Accessible {

// Installs the application's accessible interfaces: buttons, tabs and segments whose action does
// what a click does, menus shown as children of the buttons that open them, painted rows and tables
// read row by row and cell by cell, and pressable areas; and sifts what Qt's widgets report
// (AccessibleUpdates). Once, after the application object exists.
void install();

// The role a widget is presented in where its class does not say it: a tab of the rail, a segment
// of a picker, a dialog window, an alert. Honoured for buttons, pressable areas and plain
// containers.
void setRole(QWidget* widget, QAccessible::Role role);
std::optional<QAccessible::Role> explicitRole(const QWidget* widget);

// Names a control and what it hands its keyboard focus to (a field's inner box), so the name
// reaches the element the keyboard and the screen reader land on.
void setName(QWidget* control, const QString& name);
// Names one widget, only when its name differs: Qt tells assistive technology of every name given,
// the same one again too, and a view that names its controls as it refreshes would have the screen
// reader hear each of them at every key.
void rename(QWidget* widget, const QString& name);
// Makes a row of a list of rows of one shape (a category, a line of a draft) a named group: read one
// after another, the rows' controls share their names, and the group's name says whose they are.
void nameRow(QWidget* row, const QString& name);
// Gives one widget its description, only when it differs, for the same reason.
void describe(QWidget* widget, const QString& description);
// What takes the label of a form row as its name: the row's control and what it hands its focus
// to, or the one input inside a control that wraps it (a field beside its unit or its menu), where
// they have no name of their own. A control its maker named passes that name on to its inside
// instead; a button that shows its own text keeps it.
QList<QWidget*> labelTargets(QWidget* control);

// Tells assistive technology that a message has just appeared in `alert` (a toast).
void announce(QWidget* alert);
// Asks the screen reader to say a text that changed as the user typed (what a payment leaves to
// pay, a line's total), after what it is saying, from the widget that shows it: once the keys have
// paused for kSayAfterTyping, the last text asked for; from its window, if the widget has gone from
// the screen by then while the window shows. Nothing while no assistive technology listens or the
// window is hidden by then. An empty text takes back what was still to be said.
void sayPolitely(QWidget* source, const QString& text);
// Whether words given to sayPolitely are still waiting for the keys to pause.
bool saysLater();
constexpr int kSayAfterTyping = 600; // milliseconds
// Says at once that something happened out of sight (the mail program took a mail).
void sayAtOnce(QWidget* source, const QString& text);
// A box whose text is judged as it is typed (a GSTIN): the verdict is its description and a wrong
// text is an invalid entry, in the box's state set and told as it changes.
void setVerdict(QWidget* box, const QString& verdict, bool invalid);

// A menu opened by assistive technology stays open after it chose an item (Qt's items only fire
// their action); this closes the open menus once an item of `menu` or of its submenus fires, and
// only the menus: a pop-up window they opened from stays open.
void closeOnChoice(QMenu* menu);

} // namespace Accessible
