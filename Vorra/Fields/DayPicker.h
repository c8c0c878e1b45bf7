#pragma once

#include "Money/Day.h"

#include <QDateEdit>

#include <optional>

class FieldRefusal;

// A calendar day in an editable date field ("15 Jun 2025", English month names) with a calendar
// pop-up. Only the user's edits are reported, through dayChosen; setDay from the caller shows the
// day (today for a day that forms no real date) without reporting anything. A day stepped with Up
// and Down is reported at once; in the calendar pop-up the keys only move its selection, and the
// day is reported when Return or a click chooses it, while Escape leaves the field's day
// (CalendarPopUp).
//
// What is typed goes into a part of the date: Tab comes in with the day selected, Left and Right
// select the part before or after, and a click selects the part clicked, so what is typed replaces
// it (a bare caret in the middle of "15" would refuse every digit). The keys typed are read
// together, from the part they were begun in: "27" into the day, "Nov 2026" into the month, and a
// whole date ("24 Nov 2026", "24/11/26") wherever it was begun; a two-digit year is the one
// Day::fullYear reads near today. The keys are read whole and refused whole: once no more keys can
// make a date of them («32/01/2026», «24 Nov 2026 5»), they stay as typed in a brick outline and
// make no day, never a date read from what is left («3/01/2026»). No key leaves the field: neither
// a separator nor a complete date moves the keyboard on.
//
// While the keys are typed the field shows them as typed, in place of the parts they stand for,
// and reports nothing: the day is reported once, when the typing ends (the field is left, Return,
// any other key or a click elsewhere, the window closes, or TypingEnd::now()), and only a real day
// the keys make, with a whole year ("20" is 2020, while "202" is a year still being typed). Return
// on keys that make no real day («31 Jun») is the field's own: it reports nothing, its outline
// turns brick and the keys stay to be mended; leaving the field then shows the day it had again.
// The field is one stop of the Tab key.
//
// Keys that make no real day are refused as a number field refuses text (FieldRefusal, Refusals):
// Return, a shortcut or a click on a button that would act on the day from before is stopped, the
// reason is said under the field and to a screen reader, and leaving the field says which day it
// kept. The keyboard going to another window or a pop-up is not leaving: the keys stay as typed.
//
// A text dropped on the field, or pasted with the middle button, is read whole, as keys typed from
// the day on: a whole real day is chosen at once, anything else is refused whole (a drop never
// lands, a paste is said to be refused and the day kept).
class DayPicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DayPicker(QWidget* parent = nullptr);

    Day day() const;
    void setDay(const Day& day);

signals:
    void dayChosen(const Day& day);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The wheel scrolls what the field stands in and never steps its day.
    void wheelEvent(QWheelEvent* event) override;

private:
    // How keys typed so far read: the part they are read from, how many parts they reach, whether
    // they end on a separator (the next part begun), and the date they make with the parts not
    // typed (an invalid date for a day the month does not have); none when they can begin no date.
    struct Reading {
        int from = 0;
        int reached = 0;
        bool open = false;
        QDate date;
        bool whole = true; // false for a part still being typed (a day of «0», a year of one or three digits)
    };
    std::optional<Reading> read(const QString& typed) const;
    // The real day the keys typed make, none while they make none.
    std::optional<QDate> typedDay() const;
    // The real day a whole text makes, read from the day on over the field's day; none when it makes
    // none (`reason` then says why).
    std::optional<QDate> wholeDay(const QString& text, QString* reason = nullptr) const;
    // Handles text dropped on the field's box or pasted into it with the middle button.
    bool takesWhole(QEvent* event);

    // Shows the keys typed so far in place of the parts they stand for (the day the field had when
    // there are none left).
    void showTyping(const QString& typed);
    // Shows keys that no more keys make a date of, refused.
    void showRefusedTyping(const QString& typed);
    // The day, month and year the field showed when the typing began.
    QStringList shownParts() const;
    // Puts the text in the box with the caret at `caret`, as it stands.
    void showText(const QString& text, int caret);
    // Ends the typing: the day the keys make is reported, or the day the field had shows again.
    void endTyping();
    // Forgets the keys typed, the refusal and the watch on the rest of the program.
    void stopTyping();
    // Whether the key is Return, or a shortcut, on keys that make no real day, which the field takes
    // and refuses.
    bool refusesKey(const QKeyEvent& key);
    // Refuses the keys typed for the press or key that would act on the day from before.
    void refuse();
    // Why the keys typed make no day, in the person's words; empty while they make one.
    QString refusal() const;
    // Tells the window and the screen reader what the field refuses now.
    void followRefusal();
    bool isTyping() const { return !m_typed.isEmpty(); }

    // The keys typed since the person began typing in the field, the part they began in, the day
    // the field showed then, and the part the typing has reached.
    QString m_typed;
    int m_typedFrom = 0;
    QDate m_typedOver;
    int m_typingAt = 0;
    // Return came on keys that make no real day, or the keys typed make no date whatever follows:
    // the outline is brick until the next key.
    bool m_refused = false;
    // The day the field last reported or was given.
    QDate m_chosen;
    FieldRefusal* m_refusal;
};
