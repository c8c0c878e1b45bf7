#pragma once

#include <QLineEdit>

// The one-line box inside every text and number field. It tells the program's text from everyone
// else's: each change of its text that the program did not make through showText (a key, a paste,
// undo, a drop, or text set through the accessibility interface) is reported through edited, so
// no edit reaches the box without reaching the caller. showText changes the box only when the text
// differs, so the caret and the undo history stay when the books echo back what was typed. A window
// that opens with the keyboard in the box has its whole text selected, so that the first key
// replaces what the window opened with.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // Shows the program's text; reports nothing.
    void showText(const QString& text);
    // A click that gives the box the keyboard selects its whole text, as Tab does, so that the
    // next keys replace it, and so does the first click into a box a window opened on; a click into
    // the box that has the keyboard otherwise places the caret.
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
    bool m_hadFocus = false; // the box had the keyboard before: a window coming back keeps the caret
    bool m_selectedByWindow = false; // the opening window selected the text; no click has come since
};
