#include "CalendarPopUp.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>

void CalendarPopUp::attach(QDateEdit* field)
{
    field->installEventFilter(new CalendarPopUp(field));
}

CalendarPopUp::CalendarPopUp(QDateEdit* field)
    : QObject(field)
    , m_field(field)
{
}

void CalendarPopUp::takeCharge()
{
    QCalendarWidget* calendar = m_field->calendarWidget();
    if (!calendar)
        return;
    m_popUp = calendar->window();
    // The pop-up writes each new selection into the field; what it writes on a choice (Return, a
    // click, a double-click) comes by other signals and stays.
    QObject::disconnect(calendar, &QCalendarWidget::selectionChanged, m_popUp, nullptr);
    // Escape reaches the calendar's table first, where a date being typed into the calendar would
    // take it for itself and leave the calendar open on the day typed.
    if (auto* table = calendar->findChild<QAbstractItemView*>())
        table->installEventFilter(this);
    m_field->removeEventFilter(this);
}

bool CalendarPopUp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            takeCharge();
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        // Nothing was written while the calendar was open: closing it leaves the field's day.
        m_popUp->close();
        return true;
    }
    return false;
}
