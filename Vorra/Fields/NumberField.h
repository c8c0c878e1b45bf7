#pragma once

#include "FieldFrame.h"

#include <optional>

class QLineEdit;
class TextBox;

// What the amount, quantity and exchange-rate fields share. The caller owns the number: it hands
// the field the number it holds with setValue and hears the field's writes through valueEdited.
//
// Every change of the text that the field did not make itself (typing, paste, text set through the
// accessibility interface) is read and, when it reads as a number, written at once. The field
// rewrites its text from the number only at fixed moments, never under the caret of a person
// typing: when it comes on screen, when it loses the focus or on Return (as each field says), and
// when the caller hands it a number other than the one it holds (a button, a menu, another
// record), which shows at once, focus or not. The caller handing back the number the field just
// wrote changes nothing, so a screen may refresh the field as often as it likes.
//
// A click that gives the field the keyboard selects its whole text, as Tab does, so that what is
// typed next replaces the number instead of joining it; a second click places the caret.
class NumberField : public FieldFrame {
    Q_OBJECT
public:
    qint64 value() const { return m_value; }
    // The number from the caller: shown at once when it differs from the field's own.
    void setValue(qint64 value);
    QLineEdit* lineEdit() const;

signals:
    // The field wrote a new number (the two-way binding's write).
    void valueEdited(qint64 value);

protected:
    NumberField(int padding, int height, const QFont& font, QWidget* parent);

    // The canonical text of the number.
    virtual QString display() const = 0;
    // The number a text commits, or nothing to leave the number as it is.
    virtual std::optional<qint64> read(const QString& text) const = 0;
    // Whether the text is refused outright (a number of a kind the field does not take): the number
    // goes back to what it was before this edit began, so that nothing passed on the way (the 450 of
    // «450-») stands for it.
    virtual bool refuses(const QString& text) const
    {
        Q_UNUSED(text);
        return false;
    }
    virtual bool reformatsOnLeaving() const { return true; }
    virtual bool reformatsOnReturn() const { return false; }
    // The number changed (from either side): a subclass may restyle.
    virtual void valueChanged() { }
    // The text changed from outside the program (a key, a paste): a subclass may restyle.
    virtual void textChanged() { }

    // Rewrites the text from the number.
    void reformat();
    void editingChanged(bool editing) override;
    void showEvent(QShowEvent* event) override;

private:
    void commit();

    TextBox* m_edit;
    qint64 m_value = 0;
    // The number when the box took the focus, or when the caller last handed one over since.
    qint64 m_valueBeforeEditing = 0;
    bool m_shown = false;
};
