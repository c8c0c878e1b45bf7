// The calendar a date field opens: its arrow, F4 and Alt+Down.

#include "DayPicker.h"

#include "CalendarPopUp.h"

#include <QMouseEvent>
#include <QStyleOptionComboBox>

bool DayPicker::onArrow(const QPoint& at) const
{
    // As the date edit draws itself with a calendar: a combo box's frame, field and arrow.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, at, this) == QStyle::SC_ComboBoxArrow;
}

void DayPicker::openCalendar()
{
    if (!m_calendar) {
        m_calendar = new CalendarPopUp(this);
        m_calendar->setOpener([this](const QPoint& global) { return onArrow(mapFromGlobal(global)); });
        connect(m_calendar, &CalendarPopUp::chosen, this, &DayPicker::choose);
    }
    hold();
    m_calendar->open(date(), minimumDate(), maximumDate());
}

void DayPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onArrow(event->position().toPoint())) {
        event->accept();
        openCalendar();
        return;
    }
    QDateEdit::mousePressEvent(event);
}
