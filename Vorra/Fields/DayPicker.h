#pragma once

#include "BroughtText.h"
#include "DayKeys.h"
#include "DayText.h"

#include "Money/Day.h"

#include <QDateEdit>

#include <optional>

class CalendarPopUp;
class EditingSpan;
class FieldRefusal;

// A calendar day in an editable date field ("15 Jun 2025", English month names) with a calendar
// pop-up. Only the person's choices are reported, through dayChosen; setDay from the caller shows
// the day (today for a day that forms no real date) without reporting anything.
//
// What is typed goes into a part of the date: Tab comes in with the day selected, Left and Right
// select the part before or after, and a click selects the part clicked, so what is typed replaces
// it (a bare caret in the middle of "15" would refuse every digit). The keys typed are read
// together, from the part they were begun in: "27" into the day, "Nov 2026" into the month, and a
// whole date ("24 Nov 2026", "24/11/26") wherever it was begun (DayText). The keys are read whole
// and refused whole: once no more keys can make a date of them («32/01/2026», «24 Nov 2026 5»),
// they stay as typed in a brick outline and make no day, never a date read from what is left
// («3/01/2026»). No key leaves the field: neither a separator nor a complete date moves the
// keyboard on. While the keys are typed the field shows them as typed, in place of the parts they
// stand for; only a real day with a whole year comes of them ("20" is 2020, while "202" is a year
// still being typed).
//
// The field holds what the person does in it until they leave it: the day the keys typed make, and
// the day Up, Down, PageUp and PageDown step to, are reported once, when the field is left (Tab, a
// click elsewhere, the window closing, TypingEnd::now()), on Return, or before a shortcut acts;
// Escape puts back the day the field had before, and says which day it kept. F4 and Alt+Down, like the arrow, open the
// calendar (CalendarPopUp), which chooses only on Return or a click, reported at once. Return on keys that make no real
// day («31 Jun») is the field's own: it reports nothing, its outline turns brick and the keys stay to be mended;
// leaving the field then shows the day it had again. The field is one stop of the Tab key. The keyboard going to
// another window or a pop-up is not leaving (EditingSpan): what the field holds stays, the keys as typed.
//
// Keys that make no real day are refused as a number field refuses text (FieldRefusal, Refusals):
// Return, or a shortcut or a click on a button that would act on the day from before, is stopped,
// the reason is said once, under the field and to a screen reader, and leaving the field says which
// day it kept.
//
// A text brought in whole is read as every box reads one (BroughtText), then from the day on:
// dropped on the field, pasted (Ctrl+V, Shift+Insert, the context menu's and the Edit menu's Paste,
// the middle button) or set through the accessibility interface. A text that brings nothing a
// person can see changes nothing. A whole real day is chosen at once. Anything else is refused
// whole: a drop never lands, a paste changes nothing and is said to be refused with the day kept,
// and a text set by a screen reader stays in the box refused, as refused keys do, with the invalid
// state and its reason, the edit answered as refused (BusEdits).
//
// Its jobs are each in a file of their own: the field itself (DayPicker.cpp), the keys typed
// (DayPickerTyping), which key does what (DayPickerKeys), what it holds until it is left
// (DayPickerHolding), the texts brought whole (DayPickerBrought) and its calendar
// (DayPickerCalendar).
class DayPicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DayPicker(QWidget* parent = nullptr);

    Day day() const;
    void setDay(const Day& day);

public slots:
    // The clipboard's text read whole (Ctrl+V, Shift+Insert, the context menu's and the Edit menu's
    // Paste).
    void paste();
    // The text selected in the field (the Edit menu's Copy).
    void copy();
    // A text a screen reader sets through the field's text interface (AccessibleDateEdit), read
    // whole: never by the date edit, which would take the last day of the month for a day past it.
    void takeText(const QString& text);

signals:
    void dayChosen(const Day& day);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A step is held until the field is left, whatever asked for it.
    void stepBy(int steps) override;
    // The wheel scrolls what the field stands in and never steps its day.
    void wheelEvent(QWheelEvent* event) override;

private:
    // The real day the keys typed make, none while they make none.
    std::optional<QDate> typedDay() const;
    // The real day a whole text makes over the field's day; none when it makes none (`reason` then
    // says why).
    std::optional<QDate> wholeDay(const QString& text, QString* reason = nullptr) const;

    // Sets the field's box to take texts brought whole as days.
    void takeWholeTexts();
    // Handles text dropped on the field's box or pasted into it with the middle button.
    bool takesWhole(QEvent* event);

    // Whether the field takes a key before any shortcut does.
    bool takesShortcut(const QKeyEvent& key);
    // What a key does, when the field takes it (true) rather than leaving it to the date edit: one
    // of the field's own keys, or a key that types, erases or ends the keys typed.
    bool takesOwnKey(const QKeyEvent& key, DayKeys::Own own);
    bool takesTypingKey(const QKeyEvent& key);
    // A key typed into the field, with the text it brings.
    void typeKey(const QString& text);
    // Shows the keys typed so far in place of the parts they stand for (the day the field had when
    // there are none left).
    void showTyping(const QString& typed);
    // A day as the field shows it.
    QString shown(const QDate& date) const;
    // Puts the text in the box with the caret at `caret`, as it stands.
    void showText(const QString& text, int caret);
    // Ends the typing: the day the keys make comes in, or the day the field had shows again, said.
    void endTyping();
    // Forgets the keys typed, the refusal and the watch on the rest of the program.
    void stopTyping();
    // Whether the key is Return on keys that make no real day, which the field takes and refuses.
    bool refusesKey(const QKeyEvent& key);
    // Refuses the keys typed for the press or key that would act on the day from before.
    void refuse();
    // Why the keys typed make no day, in the person's words; empty while they make one.
    QString refusal() const;
    // Tells the window and the screen reader what the field refuses now.
    void followRefusal();
    bool isTyping() const { return !m_typing.isEmpty(); }

    // Whether the field holds a day the person has not yet left it with: keys typed, or a day stepped
    // to or reached by keys that ended inside the field.
    bool holds() const { return isTyping() || m_holding; }
    // The keys typed end inside the field (a step, a move to another part, the calendar): the day
    // they make is held with the rest.
    void hold();
    // The person leaves what they did in the field: the day it holds is reported, once.
    void settle();
    // Escape: the day the field had before what it holds comes back; false when it holds nothing.
    bool putBack();
    // A day chosen whole (the calendar, a drop, a paste, a screen reader): reported at once.
    void choose(const QDate& day);
    // Reports the day the field shows, when it differs from the one last reported or given.
    void report();
    // Watches the rest of the program while the field holds a day, and only then.
    void followHolding();
    // What the watch hears of the rest of the program: a press, the window closing.
    void watchProgram(QObject* watched, QEvent* event);
    // The events that end or keep what the field holds (the typing ended, a press coming or
    // stopped); false for any other.
    bool takesHoldingEvent(QEvent* event);

    // Whether a point of the field is on its arrow, which opens the calendar.
    bool onArrow(const QPoint& at) const;
    void openCalendar();

    // The keys typed since the person began typing in the field (or a text a screen reader set and
    // the field refused), and the part the typing has reached.
    DayText::Typing m_typing;
    int m_typingAt = 0;
    // Return came on keys that make no real day, or the keys typed make no date whatever follows:
    // the outline is brick until the next key.
    bool m_refused = false;
    // A day stepped to, or reached by keys, is held until the field is left.
    bool m_holding = false;
    bool m_watching = false;
    // The press about to be judged is on the field itself.
    bool m_pressOnField = false;
    // The day the field last reported or was given.
    QDate m_chosen;
    FieldRefusal* m_refusal;
    // From the keyboard coming to the field until the person leaves it.
    EditingSpan* m_span;
    CalendarPopUp* m_calendar = nullptr;
    BroughtText m_brought;
};
