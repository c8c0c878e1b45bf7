#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QCalendarWidget;

// The calendar a date field opens (its arrow clicked, F4 or Alt+Down), which chooses only when the
// person chooses: the keys move its selection alone, and a digit typed into it moves the selection
// to the date the digits make, choosing nothing; Return, a click or a double-click on a day chooses
// that day (chosen) and closes it; Escape, or a click outside, closes it with nothing chosen, the
// field's day as it was. It is a window of its own that pops up under the field (over it where the
// screen ends below), with the field's look and locale, and takes the keyboard while it shows.
class CalendarPopUp : public QWidget {
    Q_OBJECT
public:
    // `field` is what it opens under, and what it gives the keyboard back to as it closes.
    explicit CalendarPopUp(QWidget* field);

    // Opens on the day, between the earliest and latest days the field takes.
    void open(const QDate& day, const QDate& earliest, const QDate& latest);
    QCalendarWidget* calendar() const { return m_calendar; }
    // Whether a point of the screen is on the part of the field that opens the calendar: a click
    // there while it shows closes it and opens nothing again.
    void setOpener(std::function<bool(const QPoint& global)> opener) { m_opener = std::move(opener); }

signals:
    void chosen(const QDate& day);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Names the controls over the days, as a person says them.
    void nameControls();
    // Where it shows: under the field, or over it where the screen has no room below.
    void place();

    QWidget* m_field;
    QCalendarWidget* m_calendar;
    std::function<bool(const QPoint&)> m_opener;
};
