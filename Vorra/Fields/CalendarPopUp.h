#pragma once

#include <QObject>

class QDateEdit;

// The calendar a date field's arrow opens, made to choose only when the person chooses. As the
// toolkit makes it, every move of the calendar's selection is written into the field at once, so
// each arrow key or digit typed into the calendar would be a day chosen, and stored, and Escape
// would leave the last of them. Here the keys move the selection alone; Return, a click or a
// double-click on a day chooses it and closes the calendar; Escape, or a click outside, closes it
// with the field's day as it was.
class CalendarPopUp : public QObject {
    Q_OBJECT
public:
    // Takes charge of the field's calendar; the calendar is made when the field is first pressed or
    // given a key, before it can open.
    static void attach(QDateEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CalendarPopUp(QDateEdit* field);
    void takeCharge();

    QDateEdit* m_field;
    QWidget* m_popUp = nullptr;
};
