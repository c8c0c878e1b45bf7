#pragma once

#include "FieldFrame.h"
#include "TextBox.h"

#include <functional>
#include <optional>

class FieldRefusal;
class QLineEdit;

// What the amount, quantity and exchange-rate fields share. The caller owns the number: it hands
// the field the number it holds with setValue and hears the field's writes through valueEdited.
//
// Every change of the text that the field did not make itself, whichever way it comes (keys, a
// paste, a drop, the middle button, Cut or Undo, text set through the accessibility interface), is
// read by one reading (reading()) into a number the field keeps, a number still on its way, or a
// refusal with its reason; a number is written at once. Only keys typed one at a time can make a
// number still on its way («2,» on the way to «2,500»): a text brought whole is judged as it
// stands. A text that is no number (a number out of other numbers, such as «12.5.2026», something
// among the digits, more decimals than the field keeps, a number beyond what the caller keeps)
// gives the number back as it was before the edit began (the box took the keyboard, or a key
// replaced its whole text), so that nothing passed on the way (the 1.2 of «1.2.3», the 450 of
// «450-») stands for it. An emptied box stands for a number only where the field says so (an
// amount's 0, or the box that showed nothing already); otherwise it is no number either.
//
// Such text is refused: the outline turns brick while it stands, unless it is a number on its way.
// While the box holds text that stands for no number, on its way or not, no press in the window
// acts on the number from before (Refusals): the press is stopped, the box takes the keyboard back
// and says why, and its outline turns brick until the text changes or the box is left; Return in
// the box is the field's in the same way. A refusal is said as well as drawn (FieldRefusal): the
// reason under the box and to a screen reader, and when the person leaves the box with such text,
// the number it kept.
//
// Text set from outside (the accessibility interface setting, inserting, deleting or cutting text)
// is read as a text brought whole, the keyboard in the box or not: a number is taken (and, while
// nobody edits the box, shown as it would be after leaving it), an emptied box stands for what it
// stands for emptied by the person (an amount's 0), and anything else stays in the box with its
// refusal, as if the person had put it there. Each such edit begins from the number the box stands
// for as it comes, so that a text refused after a number set from outside keeps that number. Text
// held that way is left when the person leaves the box or the caller hands the field another
// number, or goes from the screen: any way, the number it kept is said.
//
// Escape in a box the person edits puts back the number (and text) it had when the person came to
// it, or the caller last handed one over, and says which number it kept as leaving refused text
// does; with nothing to put back, Escape goes on to the window. In a dialog (a sheet), Escape is the
// dialog's: it closes it, and what was typed in it goes with it.
//
// The field rewrites its text from the number only at fixed moments, never under the caret of a
// person typing: when it comes on screen, when it loses the focus or on Return (as each field
// says), and when the caller hands it a number other than the one it holds (a button, a menu,
// another record), which shows at once, focus or not. The caller handing back the number the field
// just wrote changes nothing, so a screen may refresh the field as often as it likes.
//
// A click that gives the field the keyboard selects its whole text, as Tab does, so that what is
// typed next replaces the number instead of joining it; a second click places the caret.
class NumberField : public FieldFrame {
    Q_OBJECT
public:
    // What a text in the box stands for.
    struct Reading {
        enum class Verdict { number, onItsWay, refused };
        Verdict verdict = Verdict::number;
        qint64 number = 0; // the number the field keeps, for a text that is one
        QString reason; // why it is no number the field keeps, for any other
    };

    qint64 value() const { return m_value; }
    // The number from the caller: shown at once when it differs from the field's own.
    void setValue(qint64 value);
    // The numbers the caller can keep (a line's quantity × price must fit its total): text that
    // reads as another number is refused as text that reads as none is. Every number by default.
    // `reason` says why a number beyond the limit is refused.
    void setLimit(std::function<bool(qint64)> keeps, const QString& reason);
    QLineEdit* lineEdit() const;
    // The one reading of a text come into the box the way it came.
    Reading reading(const QString& text, TextBox::Way way) const;
    // Whether the outline shows the text refused.
    bool showsRefusal() const;
    // Whether the box holds text that stands for no number the field keeps (refused, or on its way
    // to a number), which no press may act past.
    bool holdsUnread() const;

signals:
    // The field wrote a new number (the two-way binding's write).
    void valueEdited(qint64 value);
    // The field began or ceased to show a refusal: a line that describes its number says nothing of
    // it meanwhile.
    void refusalShown(bool shown);

protected:
    NumberField(int padding, int height, const QFont& font, QWidget* parent);

    // The canonical text of the number.
    virtual QString display() const = 0;
    // The number a text that is not blank stands for, or nothing.
    virtual std::optional<qint64> read(const QString& text) const = 0;
    // The number an emptied box stands for, whatever the box held (an amount's 0), if any.
    virtual std::optional<qint64> blankNumber() const { return std::nullopt; }
    // Whether the number shows as an empty box (an amount of 0, no rate).
    virtual bool showsBlank(qint64 number) const = 0;
    // How many decimals a number in the field may have.
    virtual int decimals() const = 0;
    virtual bool reformatsOnLeaving() const { return true; }
    virtual bool reformatsOnReturn() const { return false; }
    // The number changed (from either side): a subclass may restyle.
    virtual void valueChanged() { }
    // Why the text (read as no number, or as a number the field does not take) is refused, in the
    // person's words; why an empty box is; and why a number with too many decimals is.
    virtual QString refusal(const QString& text) const = 0;
    virtual QString emptyRefusal() const = 0;
    virtual QString decimalsRefusal() const = 0;
    // Why a number with more decimals than `decimals` is refused, with an example that has them all.
    static QString tooManyDecimals(int decimals, const QString& example);
    // The number as a screen reader says it (the box's description), and as the note of a kept
    // number names it.
    virtual QString spoken() const { return display(); }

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
    void commit(const QString& text, TextBox::Way way);
    // The reading of the text the box holds now.
    Reading current() const;
    // Whether the box holds text someone put in it: edited, or set from outside and not taken.
    bool holdsEdit() const { return isEditing() || m_heldFromOutside; }
    // Tells the window and the screen reader what the field refuses now.
    void followRefusal();
    // The person left the box, or the text held from outside gave way: a text that stands for no
    // number gives way to the number kept, which is said.
    void left();
    // The press or Return refused for the text: said at once, and shown until the text changes.
    void refuseNow();
    // Escape: puts back the number the box had when the person came to it, if anything differs.
    bool putBack();
    // Whether the box holds anything Escape puts back, in a window where Escape is the box's.
    bool putsBackOnEscape() const;
    QString reasonFor(const QString& text) const;
    // The text with the digits after its decimal point cut to those the field takes, when it has
    // more; empty otherwise.
    QString withDecimalsCut(const QString& text) const;

    TextBox* m_edit;
    qint64 m_value = 0;
    // The number when the box took the focus, when the caller last handed one over since, or when a
    // key came over the whole text selected or an edit from outside came.
    qint64 m_valueBeforeEditing = 0;
    // The number and text the box had when the person came to it, or when the caller last handed a
    // number over since: what Escape puts back.
    qint64 m_valueOnEntering = 0;
    QString m_textOnEntering;
    std::function<bool(qint64)> m_keeps;
    QString m_beyondLimit;
    FieldRefusal* m_refusal;
    // How the text the box holds came.
    TextBox::Way m_way = TextBox::Way::whole;
    bool m_returnRefused = false;
    bool m_heldFromOutside = false;
    bool m_showsRefusal = false;
    bool m_shown = false;
};
