// What a date field holds until the person leaves it, and how it is reported then.

#include "DayPicker.h"

#include "FieldRefusal.h"
#include "TypingEnd.h"

#include "Theme/Refusals.h"

#include <QApplication>

#include <utility>

bool DayPicker::takesHoldingEvent(QEvent* event)
{
    if (event->type() == TypingEnd::eventType()) {
        settle();
        return true;
    }
    if (event->type() == Refusals::stoppedEventType()) {
        refuse();
        return true;
    }
    // A click anywhere is the field left before it acts, but for one on the field itself, and one
    // that would act on the day from before while the keys make none: that one is stopped.
    if (event->type() == Refusals::PressComing::eventType()) {
        if (std::exchange(m_pressOnField, false))
            hold();
        else if (!(isTyping() && !typedDay() && static_cast<Refusals::PressComing*>(event)->acts()))
            settle();
        return true;
    }
    return false;
}

void DayPicker::watchProgram(QObject* watched, QEvent* event)
{
    // While the field holds a day, the whole program is watched: the window closing is the field left
    // before the window acts. A click anywhere comes as Refusals::PressComing, told here first
    // whether it is on the field itself (where what is typed next begins in the part clicked, and the
    // arrow opens the calendar on the day held).
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto* pressed = qobject_cast<QWidget*>(watched);
        m_pressOnField = pressed && (pressed == this || isAncestorOf(pressed));
    }
    if (type == QEvent::Close && watched == window())
        settle();
}

void DayPicker::hold()
{
    if (!isTyping())
        return;
    m_holding = true;
    endTyping();
    followHolding();
}

void DayPicker::settle()
{
    endTyping();
    m_holding = false;
    report();
    followHolding();
}

bool DayPicker::putBack()
{
    const bool differs = isTyping() || date() != m_chosen;
    if (!differs) {
        m_holding = false;
        followHolding();
        return false;
    }
    stopTyping();
    m_holding = false;
    {
        const QSignalBlocker quiet(this);
        setDate(m_chosen);
    }
    setSelectedSection(currentSection());
    followHolding();
    // Said as leaving the field with a text it refuses says it.
    m_refusal->kept({}, shown(m_chosen));
    return true;
}

void DayPicker::choose(const QDate& day)
{
    stopTyping();
    m_holding = false;
    setDate(day);
    report();
    followHolding();
}

void DayPicker::report()
{
    const QDate shownDay = date();
    if (!shownDay.isValid() || shownDay == m_chosen)
        return;
    m_chosen = shownDay;
    emit dayChosen(Day(shownDay.year(), shownDay.month(), shownDay.day()));
}

void DayPicker::followHolding()
{
    // While the field holds a day, the whole program is watched (eventFilter).
    if (holds() == m_watching)
        return;
    m_watching = holds();
    if (m_watching)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void DayPicker::stepBy(int steps)
{
    hold();
    m_holding = true;
    followHolding();
    QDateEdit::stepBy(steps);
}
