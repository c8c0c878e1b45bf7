#pragma once

#include "Money/Day.h"

#include <QDateEdit>

// A calendar day in an editable date field ("15 Jun 2025", English month names) with a calendar
// pop-up. Only the user's edits are reported, through dayChosen; setDay from the caller shows the
// day (today for a day that forms no real date) without reporting anything. Digits go straight
// into a part of the date: Tab comes in with the day selected, Left and Right select the part
// before or after, and a click selects the part clicked, so what is typed replaces it (a bare caret
// in the middle of "15" would refuse every digit). The field is one stop of the Tab key.
class DayPicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DayPicker(QWidget* parent = nullptr);

    Day day() const;
    void setDay(const Day& day);

signals:
    void dayChosen(const Day& day);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The wheel scrolls what the field stands in and never steps its day.
    void wheelEvent(QWheelEvent* event) override;
};
