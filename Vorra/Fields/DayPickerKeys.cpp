// Which key does what in a date field: the field's own keys, the keys that type, and the shortcuts.

#include "DayPicker.h"

#include <QKeyEvent>

bool DayPicker::takesShortcut(const QKeyEvent& key)
{
    const DayKeys::Own own = DayKeys::ownOf(key);
    // The field's own keys reach it, Escape while it has something to put back.
    if (own == DayKeys::Own::putsBack ? holds() : own != DayKeys::Own::none)
        return true;
    // A shortcut (Ctrl+N, Ctrl+Q, a sheet's Ctrl+Return) acts on the day the field holds, once it is
    // reported. On keys that make no day, Return is the field's; a shortcut is judged as every press
    // is (Refusals): stopped, or let pass where it acts on nothing the field holds.
    if (!holds() || DayKeys::roleOf(key) != DayKeys::Role::ends)
        return false;
    if (!(isTyping() && !typedDay())) {
        settle();
        return false;
    }
    return DayKeys::isReturn(key);
}

void DayPicker::keyPressEvent(QKeyEvent* event)
{
    const DayKeys::Own own = DayKeys::ownOf(*event);
    if (own == DayKeys::Own::none ? takesTypingKey(*event) : takesOwnKey(*event, own)) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DayPicker::takesOwnKey(const QKeyEvent& key, DayKeys::Own own)
{
    switch (own) {
    case DayKeys::Own::none:
        return false;
    case DayKeys::Own::pastes:
        paste();
        return true;
    case DayKeys::Own::opens:
        openCalendar();
        return true;
    case DayKeys::Own::putsBack:
        return putBack();
    case DayKeys::Own::steps:
        hold();
        return false; // the date edit steps the day, held (stepBy)
    case DayKeys::Own::moves:
        hold();
        if (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) {
            const int at = currentSectionIndex() + (key.key() == Qt::Key_Right ? 1 : -1);
            if (at >= 0 && at < sectionCount()) {
                setCurrentSectionIndex(at);
                setSelectedSection(currentSection());
            }
            return true;
        }
        return false;
    }
    return false;
}

bool DayPicker::takesTypingKey(const QKeyEvent& key)
{
    switch (DayKeys::roleOf(key)) {
    case DayKeys::Role::types:
        typeKey(key.text());
        return true;
    case DayKeys::Role::erases:
        if (!isTyping())
            return false;
        if (!m_typing.keys.isEmpty())
            showTyping(m_typing.keys.chopped(1));
        return true;
    case DayKeys::Role::modifies:
        return false;
    case DayKeys::Role::ends:
        if (refusesKey(key)) {
            refuse();
            return true;
        }
        // On keys that make no day, a shortcut no one took has nothing to act on: the keys stay.
        if (isTyping() && !typedDay() && DayKeys::isShortcut(key))
            return true;
        settle();
        return false;
    }
    return false;
}
