#include "KeyText.h"

#include <QKeyEvent>

namespace KeyText {

bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

bool isCommand(const QKeyEvent& key)
{
    return key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
}

QString of(const QKeyEvent& key)
{
    const QString text = key.text();
    if (isCommand(key) || text.isEmpty())
        return {};
    const QChar first = text.front();
    if (first.category() == QChar::Other_Control && first.unicode() < 0x80)
        return {};
    return text;
}

bool isOwnKey(int key)
{
    // Qt gives a key of text the code of its character, and every key of its own a code from
    // Key_Escape on.
    return key >= Qt::Key_Escape && key != Qt::Key_unknown && !isModifier(key);
}

} // namespace KeyText
