#pragma once

#include "FieldFrame.h"

#include <optional>

class QLineEdit;

// What the amount, quantity and exchange-rate fields share. The caller owns the number: it sets it
// with setValue and hears the field's writes through valueEdited. While the box has the focus every
// change of its text that reads as a number is written at once; the text is rewritten from the
// number only at fixed moments (coming on screen, a change of the number from outside while the box
// has no focus, and as each field says on Return or leaving the box), never under the caret.
class NumberField : public FieldFrame {
    Q_OBJECT
public:
    qint64 value() const { return m_value; }
    // The number from the caller. The text follows at once unless the box is being edited.
    void setValue(qint64 value);
    QLineEdit* lineEdit() const { return m_edit; }

signals:
    // The field wrote a new number (the two-way binding's write).
    void valueEdited(qint64 value);

protected:
    NumberField(int padding, int height, const QFont& font, QWidget* parent);

    // The canonical text of the number.
    virtual QString display() const = 0;
    // The number a text commits, or nothing to leave the number as it is.
    virtual std::optional<qint64> read(const QString& text) const = 0;
    virtual bool reformatsOnLeaving() const { return true; }
    virtual bool reformatsOnReturn() const { return false; }
    // The number changed (from either side): a subclass may restyle.
    virtual void valueChanged() { }

    // Rewrites the text from the number; when the box is being edited and the text changes, the
    // commit step reads the new text as if typed.
    void reformat();
    void editingChanged(bool editing) override;
    void showEvent(QShowEvent* event) override;

private:
    void commit();

    QLineEdit* m_edit;
    qint64 m_value = 0;
    bool m_shown = false;
};
