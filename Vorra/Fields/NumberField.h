#pragma once

#include "FieldFrame.h"

#include <functional>
#include <optional>

class FieldRefusal;
class QLineEdit;
class TextBox;

// What the amount, quantity and exchange-rate fields share. The caller owns the number: it hands
// the field the number it holds with setValue and hears the field's writes through valueEdited.
//
// Every change of the text that the field did not make itself (typing, paste, text set through the
// accessibility interface) is read and, when it reads as a number, written at once. Text that
// reads as none (a number out of other numbers, such as «12.5.2026», something among the digits,
// a number of a kind the field does not take) gives the number back as it was before the edit
// began (the box took the keyboard, or a key replaced its whole text), so that nothing passed on
// the way (the 1.2 of «1.2.3», the 450 of «450-») stands for it;
// an emptied box leaves what each field says. Such text is refused: the outline turns brick while
// it stands, unless it is a number still being typed («2,» on the way to «2,500»). Return in the box
// while its text reads as no number is taken by the field, so that it never acts on the number
// from before (a sheet's button, an editor's shortcut); the outline turns brick until the text
// changes or the box is left.
//
// The field rewrites its text from the number only at fixed moments, never under the caret of a
// person typing: when it comes on screen, when it loses the focus or on Return (as each field
// says), and when the caller hands it a number other than the one it holds (a button, a menu,
// another record), which shows at once, focus or not. The caller handing back the number the field
// just wrote changes nothing, so a screen may refresh the field as often as it likes.
//
// A click that gives the field the keyboard selects its whole text, as Tab does, so that what is
// typed next replaces the number instead of joining it; a second click places the caret.
//
// A refusal is said as well as drawn (FieldRefusal): the reason under the box and to a screen
// reader, and when the person leaves the box with text that reads as no number, the number it
// kept. While the box holds such text, on its way to a number or not, no press in the window acts
// on the number from before (Refusals): the press is stopped, the box takes the keyboard back and
// says why.
class NumberField : public FieldFrame {
    Q_OBJECT
public:
    qint64 value() const { return m_value; }
    // The number from the caller: shown at once when it differs from the field's own.
    void setValue(qint64 value);
    // The numbers the caller can keep (a line's quantity × price must fit its total): text that
    // reads as another number is refused as text that reads as none is. Every number by default.
    // `reason` says why a number beyond the limit is refused.
    void setLimit(std::function<bool(qint64)> keeps, const QString& reason);
    QLineEdit* lineEdit() const;
    // Whether the outline shows the text refused.
    bool showsRefusal() const;
    // Whether the box holds text that stands for no number the field keeps (refused, or on its way
    // to a number), which no press may act past.
    bool holdsUnread() const;

signals:
    // The field wrote a new number (the two-way binding's write).
    void valueEdited(qint64 value);

protected:
    NumberField(int padding, int height, const QFont& font, QWidget* parent);

    // The canonical text of the number.
    virtual QString display() const = 0;
    // The number a text stands for, or nothing. Blank text that stands for no number leaves the
    // number as it is.
    virtual std::optional<qint64> read(const QString& text) const = 0;
    virtual bool reformatsOnLeaving() const { return true; }
    virtual bool reformatsOnReturn() const { return false; }
    // The number changed (from either side): a subclass may restyle.
    virtual void valueChanged() { }
    // Why the text (read as no number, or as a number the field does not take) is refused, in the
    // person's words.
    virtual QString refusal(const QString& text) const = 0;
    // The number as a screen reader says it, and as the note of a kept number names it.
    virtual QString spoken() const { return display(); }
    // The box's description: the number as said.
    void describe(const QString& description);

    // The number the text stands for, within the caller's limit.
    std::optional<qint64> accepted(const QString& text) const;
    // Whether text the field refuses is a number still being typed, which more keys make one: its
    // outline stays as it is on the way.
    virtual bool stillBeingTyped(const QString& text) const;
    // Rewrites the text from the number.
    void reformat();
    void editingChanged(bool editing) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void commit();
    // Tells the window and the screen reader what the field refuses now.
    void followRefusal();
    QString reasonFor(const QString& text) const;

    TextBox* m_edit;
    qint64 m_value = 0;
    // The number when the box took the focus, when the caller last handed one over since, or when a
    // key came over the whole text selected.
    qint64 m_valueBeforeEditing = 0;
    std::function<bool(qint64)> m_keeps;
    QString m_beyondLimit;
    FieldRefusal* m_refusal;
    bool m_returnRefused = false;
    // A key that types a character came, and its change is still to be read; the last change read
    // came from such a key.
    bool m_keyTyped = false;
    bool m_typedLast = false;
    bool m_shown = false;
};
