#include "TypedText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace TypedText {

bool isCommand(const QKeyEvent& key)
{
    return key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
}

QString ofKey(const QKeyEvent& key)
{
    const QString text = key.text();
    if (isCommand(key) || text.isEmpty() || text.front().category() == QChar::Other_Control)
        return {};
    return text;
}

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
    const QString after = before.left(from) + typed + before.mid(to);
    return BroughtText::changesNothingSeen(before, after, from + int(typed.size()), kind);
}

} // namespace TypedText
