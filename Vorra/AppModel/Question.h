#pragma once

#include <QString>

#include <functional>

class AppModel;

// A question put to the person before an act, through the model's confirm hook: its title, the
// message under it, the button that acts (beside "Cancel"), and what taking that button costs. A
// question is taken to lose something (remove or replace records, leave changes unsaved) unless it
// says it loses nothing: the desktop's question then keeps by default, and the act is taken only
// by moving to its button. Only a question that loses nothing makes its button the one Return
// presses.
struct Question {
    enum class Risk {
        none,
        loses,
    };

    QString title;
    QString message;
    QString button;
    Risk risk = Risk::loses;
};

// Whether the person takes the button of the question that `question` makes as it is asked, put
// through the model's confirm hook as one that loses something; no once the model has gone. For a
// question asked later than it is set up (as a key presses a button that removes a record), so that
// it names the record as it is then.
std::function<bool()> confirming(AppModel& model, std::function<Question()> question);
