#pragma once

#include <QString>

#include <functional>

class AppModel;
class QAbstractButton;

// A button that removes a record, pressed from the keyboard (Space, or Return and Enter where the
// button takes them), asks first through the model's confirm hook and removes only on yes: a person
// working through an editor with the keys never removes a record by a key meant for a field. A click
// or a press through assistive technology removes at once, as it always has; a removal the toast
// can undo (an expense, a draft) needs none of this.
namespace RemovalKeys {

// The question, made when the key is pressed, so that it names the record as it is then.
struct Question {
    QString title;
    QString message;
    QString button;
};

void askFirst(QAbstractButton* button, AppModel& model, std::function<Question()> question);

} // namespace RemovalKeys
