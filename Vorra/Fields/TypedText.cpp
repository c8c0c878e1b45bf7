/*
 * Works out, without changing the box, what an input method event commits and what a typed text
 * would add.
 */
#include "TypedText.h"

#include <QInputMethodEvent>
#include <QLineEdit>

namespace TypedText {

QString committed(const QInputMethodEvent& event, bool composing)
{
    if (composing || !event.preeditString().isEmpty() || event.replacementLength() != 0)
        return {};
    return event.commitString();
}

bool addsNothingSeen(const QLineEdit& box, const QString& typed, BroughtText::Kind kind)
{
    const int from = box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
    const int to = box.hasSelectedText() ? box.selectionEnd() : from;
    const QString before = box.text();
    // With "bc" selected in "abcd" and "x" typed, from is 1 and to is 3: after is "axd", caret at
    // 2.
    const QString after = before.left(from) + typed + before.mid(to);
    return BroughtText::changesNothingSeen(before, after, from + int(typed.size()), kind);
}

} // namespace TypedText
