#pragma once

#include <QString>

// A question put to the person before an act, through the model's confirm hook: its title, the
// message under it, the button that acts (beside "Cancel"), and what taking that button costs. One
// that loses something (removes or replaces records, or leaves changes unsaved) says so itself, and
// the desktop's question then keeps by default: the act is taken only by moving to its button.
struct Question {
    enum class Risk {
        none,
        loses,
    };

    QString title;
    QString message;
    QString button;
    Risk risk = Risk::none;
};
