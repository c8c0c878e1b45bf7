#include "DayHolding.h"

#include "DayText.h"
#include "DayTyping.h"
#include "FieldRefusal.h"
#include "TypingEnd.h"

#include "Presses/PointerPress.h"
#include "Presses/Refusals.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QMouseEvent>

#include <utility>

DayHolding::DayHolding(QDateTimeEdit* field, DayTyping& typing, FieldRefusal* refusal)
    : m_field(field)
    , m_typing(typing)
    , m_refusal(refusal)
{
    m_typing.setFollow([this] { follow(); });
}

void DayHolding::start()
{
    m_chosen = m_field->date();
    connect(m_field, &QDateTimeEdit::dateChanged, this, [this] {
        if (!m_holding)
            report();
    });
}

bool DayHolding::holds() const
{
    return m_typing.isTyping() || m_holding;
}

void DayHolding::give(const QDate& day)
{
    if (day == m_chosen && (holds() || day == m_field->date()))
        return;
    if (m_typing.makesNoDay())
        m_typing.end();
    m_typing.stop();
    m_holding = false;
    follow();
    const QSignalBlocker quiet(m_field);
    m_field->setDate(day);
    m_chosen = m_field->date();
}

bool DayHolding::takesEvent(QEvent* event)
{
    if (event->type() == TypingEnd::eventType()) {
        settle();
        return true;
    }
    if (event->type() == Refusals::stoppedEventType()) {
        m_typing.refuse();
        return true;
    }
    // A click anywhere is the field left before it acts, but for one on the field itself, and one
    // that would act on the day from before while the keys make none: that one is stopped. The middle
    // button on the field brings a text, which is read whole against what the field shows: the keys
    // stay until it is taken.
    if (event->type() == ::Press::PressComing::eventType()) {
        const Press press = std::exchange(m_press, Press::elsewhere);
        if (press == Press::middleOnField)
            return true;
        if (press == Press::onField)
            hold();
        else if (!(m_typing.makesNoDay() && static_cast<::Press::PressComing*>(event)->acts()))
            settle();
        return true;
    }
    return false;
}

bool DayHolding::eventFilter(QObject* watched, QEvent* event)
{
    // A click anywhere comes as Press::PressComing, told here first whether it is on the field
    // itself.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto* pressed = qobject_cast<QWidget*>(watched);
        const bool onField = pressed && (pressed == m_field || m_field->isAncestorOf(pressed));
        const bool middle = static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        m_press = !onField ? Press::elsewhere : middle ? Press::middleOnField : Press::onField;
    }
    if (type == QEvent::Close && watched == m_field->window())
        settle();
    return false;
}

void DayHolding::hold()
{
    if (!m_typing.isTyping())
        return;
    m_holding = true;
    m_typing.end();
    follow();
}

void DayHolding::holdStep()
{
    hold();
    m_holding = true;
    follow();
}

void DayHolding::settle()
{
    m_typing.end();
    m_holding = false;
    report();
    follow();
}

bool DayHolding::putBack()
{
    const bool differs = m_typing.isTyping() || m_field->date() != m_chosen;
    if (!differs) {
        m_holding = false;
        follow();
        return false;
    }
    m_typing.stop();
    m_holding = false;
    {
        const QSignalBlocker quiet(m_field);
        m_field->setDate(m_chosen);
    }
    m_field->setSelectedSection(m_field->currentSection());
    follow();
    // Said as leaving the field with a text it refuses says it.
    m_refusal->kept({}, DayText::shown(m_chosen));
    return true;
}

void DayHolding::choose(const QDate& day)
{
    m_typing.stop();
    m_holding = false;
    m_field->setDate(day);
    report();
    follow();
}

void DayHolding::report()
{
    const QDate shown = m_field->date();
    if (!shown.isValid() || shown == m_chosen)
        return;
    m_chosen = shown;
    emit chosen(shown);
}

void DayHolding::follow()
{
    if (holds() == m_watching)
        return;
    m_watching = holds();
    if (m_watching)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}
