#pragma once

#include <QLineEdit>

// The one-line box inside every text and number field. It tells the program's text from everyone
// else's: each change of its text that the program did not make through showText (a key, a paste,
// undo, a drop, or text set through the accessibility interface) is reported through edited, so
// no edit reaches the box without reaching the caller. showText changes the box only when the text
// differs, so the caret and the undo history stay when the books echo back what was typed.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // Shows the program's text; reports nothing.
    void showText(const QString& text);
    // A click that gives the box the keyboard selects its whole text, as Tab does, so that the
    // next keys replace it; a click into the box that has the keyboard places the caret.
    void setSelectsAllOnClickIn(bool selects) { m_selectsAllOnClickIn = selects; }

signals:
    void edited(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_showing = false;
    bool m_selectsAllOnClickIn = false;
    bool m_clickedIn = false; // the focus came with a click whose release is still to come
};
