#pragma once

#include "FieldFrame.h"

class QLineEdit;
class TextBox;
class QAbstractButton;

// The search box of the lists: a magnifying glass, the box with its prompt, and while there is any
// text (spaces too) a clear button ("Clear search") that empties it. Every change of the text but
// the caller's (keys, the clear button, a screen reader setting it) reaches the caller through
// textEdited; setText from the caller changes the box only when the text differs.
class SearchField : public FieldFrame {
    Q_OBJECT
public:
    explicit SearchField(const QString& prompt, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const;

signals:
    void textEdited(const QString& text);

protected:
    Border border() const override { return { Theme::rule, 1 }; }

private:
    void showClear();

    TextBox* m_edit;
    QAbstractButton* m_clear;
};
