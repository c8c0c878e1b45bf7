#pragma once

#include "Money/Day.h"

#include <QDateEdit>

// A calendar day in an editable date field ("15 Jun 2025", English month names) with a calendar
// pop-up. Only the user's edits are reported, through dayChosen; setDay from the caller shows the
// day (today for a day that forms no real date) without reporting anything.
class DayPicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DayPicker(QWidget* parent = nullptr);

    Day day() const;
    void setDay(const Day& day);

signals:
    void dayChosen(const Day& day);
};
