#include "KeyText.h"

#include "PrivateQt.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qshortcutmap_p.h>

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

bool isBoundShortcut(const QKeyEvent& key)
{
    const int code = key.key();
    if (code == 0 || code == Qt::Key_unknown || isModifier(code))
        return false;
    // Qt's own map of shortcuts, asked as it is asked when the key comes: the modifiers a shortcut
    // names (the keypad's is not one), each shortcut in the context it was given.
    const Qt::KeyboardModifiers modifiers
        = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QKeySequence sequence(QKeyCombination(modifiers, Qt::Key(code)));
    // The map is Qt's private interface, asked only on the Qt the program was built with (PrivateQt);
    // on another no key is taken as bound, and a date takes a key held with Ctrl or Alt as a shortcut's
    // all the same (DayKeys).
    static const auto self
        = static_cast<QGuiApplicationPrivate* const*>(PrivateQt::find("_ZN22QGuiApplicationPrivate4selfE"));
    static const auto has = reinterpret_cast<bool (*)(const QShortcutMap*, const QKeySequence&)>(
        PrivateQt::find("_ZNK12QShortcutMap25hasShortcutForKeySequenceERK12QKeySequence"));
    return self && *self && has && has(&(*self)->shortcutMap, sequence);
}

} // namespace KeyText
