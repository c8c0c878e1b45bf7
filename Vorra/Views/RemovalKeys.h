#pragma once

#include "AppModel/Question.h"

#include <functional>

class AppModel;
class QAbstractButton;
class QAction;

// A button that removes a record, pressed from the keyboard (Space, or Return and Enter where the
// button takes them), asks first through the model's confirm hook and removes only on yes: a person
// working through an editor with the keys never removes a record by a key meant for a field. A click
// or a press through assistive technology removes at once, as it always has; a removal the toast
// can undo (an expense, a draft) needs none of this.
namespace RemovalKeys {

// The question is made when the key is pressed, so that it names the record as it is then; it
// loses what the button removes, and says so.
void askFirst(QAbstractButton* button, AppModel& model, std::function<Question()> question);
// The same for an item of a menu that removes or unlinks a record, chosen with the keys (Return,
// Enter or Space on it): the menu closes, the question is asked, and the item acts only on yes.
// Chosen with the pointer or through assistive technology, it acts at once.
void askFirst(QAction* item, AppModel& model, std::function<Question()> question);

} // namespace RemovalKeys
