#pragma once

#include "Money/Day.h"

#include <QDateEdit>

// A calendar day in an editable date field ("15 Jun 2025", English month names) with a calendar
// pop-up. Only the user's edits are reported, through dayChosen; setDay from the caller shows the
// day (today for a day that forms no real date) without reporting anything. What is typed goes into
// a part of the date: Tab comes in with the day selected, Left and Right select the part before or
// after, and a click selects the part clicked, so what is typed replaces it (a bare caret in the
// middle of "15" would refuse every digit). The keys typed are read together, from the part they
// were begun in: "27" into the day, "Nov 2026" into the month, and a whole date ("24 Nov 2026",
// "24/11/26") wherever it was begun. A key that fits no date is refused, and the keys stay in the
// field: neither a separator nor a complete date moves the keyboard on. The field is one stop of
// the Tab key.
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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The wheel scrolls what the field stands in and never steps its day.
    void wheelEvent(QWheelEvent* event) override;

private:
    // Reads what was typed so far as a date; false, and nothing shown, when it can begin none.
    bool showTyped(const QString& typed);

    // The keys typed since the person began typing in the field, the part they began in and the day
    // the field showed then.
    QString m_typed;
    int m_typedFrom = 0;
    QDate m_typedOver;
};
