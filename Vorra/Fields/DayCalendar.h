#pragma once

class CalendarPopUp;
class DayHolding;
class QDateTimeEdit;
class QPoint;

// The calendar a date field opens (CalendarPopUp), by its arrow, F4 or Alt+Down: the keys typed end
// inside the field as it opens, on the day they make, and the day it chooses is chosen whole.
class DayCalendar {
public:
    DayCalendar(QDateTimeEdit* field, DayHolding& holding);
    DayCalendar(const DayCalendar&) = delete;
    DayCalendar& operator=(const DayCalendar&) = delete;

    // Whether a point of the field is on its arrow, which opens the calendar.
    bool onArrow(const QPoint& at) const;
    void open();

private:
    QDateTimeEdit* m_field;
    DayHolding& m_holding;
    // Made the first time it opens.
    CalendarPopUp* m_popUp = nullptr;
};
