#pragma once

#include "BroughtDay.h"
#include "DayCalendar.h"
#include "DayHolding.h"
#include "DayKeys.h"
#include "DayTyping.h"

#include "Money/Day.h"

#include <QDateEdit>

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
// click elsewhere, the window closing, TypingEnd::now()), on Return, or before a shortcut acts; no
// other key ends the keys typed (DayKeys::endsTyping): one that brings no text (a media key, Insert,
// Pause) changes nothing, and what an input method commits is typed as the keys that bring it are;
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
// whole: a drop never lands, a paste changes nothing (keys typed and not yet left stay as typed)
// and is said to be refused with the day kept, and a text set by a screen reader stays in the box
// refused, as refused keys do, with the invalid state and its reason, the edit answered as refused
// (BusEdits).
//
// It puts together pieces of one job each, and hands them what Qt brings the date edit: the keys
// typed (DayTyping), what it holds until it is left (DayHolding), which key does what (DayKeys), the
// texts brought whole (BroughtDay) and its calendar (DayCalendar).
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
    // What the field holds, as far as a key's meaning goes.
    DayKeys::Held held() const;
    // What a key does, when the field takes it (true) rather than leaving it to the date edit.
    bool takesKey(const QKeyEvent& key);
    // Whether the field takes a key before any shortcut does.
    bool takesShortcut(const QKeyEvent& key);
    // Selects the part `by` parts after the one selected, if there is one.
    void movePart(int by);

    FieldRefusal* m_refusal;
    // From the keyboard coming to the field until the person leaves it.
    EditingSpan* m_span;
    DayTyping m_typing;
    DayHolding m_holding;
    BroughtDay m_brought;
    DayCalendar m_calendar;
};
