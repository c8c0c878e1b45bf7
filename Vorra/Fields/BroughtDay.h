#pragma once

#include "BroughtText.h"

#include <QDate>
#include <QString>

#include <optional>

class DayHolding;
class DayTyping;
class FieldRefusal;
class QDateTimeEdit;
class QEvent;
class QLineEdit;

// A text brought into a date field whole, read as every box reads one (BroughtText), then from the
// day on (DayText::wholeDay): dropped on the field, pasted (Ctrl+V, Shift+Insert, the context menu's
// and the Edit menu's Paste, the middle button) or set through the accessibility interface. A text
// that brings nothing a person can see changes nothing. A paste of the clipboard comes after what the
// field holds is the date's (paste). A whole real day is chosen at once. Anything else is refused
// whole: a drop never lands, a paste changes nothing more (the middle button leaves keys typed and
// not yet left as typed) and is said to be refused with the day kept, and a text set by a screen
// reader stays in the box refused, as refused keys do (DayTyping).
class BroughtDay {
public:
    BroughtDay(QDateTimeEdit* field, QLineEdit* box, FieldRefusal* refusal, DayTyping& typing, DayHolding& holding);
    BroughtDay(const BroughtDay&) = delete;
    BroughtDay& operator=(const BroughtDay&) = delete;

    // The clipboard's text (Ctrl+V, Shift+Insert, the field's and the Edit menu's Paste): a command,
    // which acts once what the field holds is the date's, as a key that ends the typing does.
    void paste();
    // A text a screen reader sets through the field's text interface.
    void takeText(const QString& text);
    // Takes an event of the field's box that brings text (a drag over it, a drop, the middle
    // button pressed and let go); false for any other.
    bool takes(QEvent* event);

private:
    // The real day a whole text makes over the field's day; none when it makes none (`reason` then
    // says why).
    std::optional<QDate> wholeDay(const QString& text, QString* reason = nullptr) const;

    QDateTimeEdit* m_field;
    QLineEdit* m_box;
    DayTyping& m_typing;
    DayHolding& m_holding;
    BroughtText m_brought;
};
