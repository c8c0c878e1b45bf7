#include "DayPicker.h"

#include "Theme/Typo.h"

DayPicker::DayPicker(QWidget* parent)
    : QDateEdit(parent)
{
    setLocale(QLocale::c());
    setDisplayFormat(QStringLiteral("d MMM yyyy"));
    setCalendarPopup(true);
    setFont(Theme::Typo::body());
    setMaximumWidth(130);
    setDate(Day::today().date().date());
    connect(this, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (date.isValid())
            emit dayChosen(Day(date.year(), date.month(), date.day()));
    });
}

Day DayPicker::day() const
{
    const QDate d = date();
    return Day(d.year(), d.month(), d.day());
}

void DayPicker::setDay(const Day& day)
{
    const QDate shown = day.date().date();
    if (shown == date())
        return;
    const QSignalBlocker quiet(this);
    setDate(shown);
}
