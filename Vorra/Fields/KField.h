#pragma once

#include "FieldFrame.h"

#include "Models/TextRules.h"

class QLineEdit;
class TextBox;

// The plain one-line text box of every form. Every change of its text that the caller did not make
// (a keystroke, a paste, text set through the accessibility interface) goes to the caller through
// textEdited; setText from the model changes the box only when the text differs, so the caret and
// the undo history stay. The outline is brick while the caller marks the text invalid, else coin
// while edited.
class KField : public FieldFrame {
    Q_OBJECT
public:
    // The body font, or the monospaced one of tax numbers and codes.
    enum class Font { body, mono };

    explicit KField(const QString& placeholder, Font font = Font::body, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isInvalid() const { return m_invalid; }
    void setInvalid(bool invalid);
    QLineEdit* lineEdit() const;
    // Makes the box keep its text by the rule the books keep the field it edits by
    // (TextRules::ruleOf): a code's box keeps no blank and nothing unseen, however its text comes.
    void keepAs(TextRule rule);

    // The 12.5-pixel monospaced font of tax numbers and codes.
    static const QFont& monoFont();

signals:
    void textEdited(const QString& text);

protected:
    Border border() const override;

private:
    TextBox* m_edit;
    bool m_invalid = false;
};
