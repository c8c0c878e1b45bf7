#pragma once

#include <QString>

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
