#pragma once

class QFocusEvent;
class QLineEdit;
class QMouseEvent;

// Where a click leaves the caret in a box: a click that gives the box the keyboard selects its
// whole text, as Tab does, so that the next keys replace it, and so does the first click into a box
// a window opened on; a click into the box that has the keyboard otherwise places the caret. A
// window that opens with the keyboard in the box has its whole text selected, so that the first
// key replaces what the window opened with; a window coming back to the front gives back the caret
// where it was left. The box passes on its focus and mouse events as it has handled them.
class ClickSelection {
public:
    explicit ClickSelection(QLineEdit* box)
        : m_box(box)
    {
    }

    // Whether a click selects as said above; the caret is placed where the click lands otherwise.
    void setSelectsAll(bool selects) { m_selectsAll = selects; }

    void focusedIn(const QFocusEvent* event);
    void focusedOut() { m_clickedIn = false; }
    // Before the box handles a press.
    void pressing(const QMouseEvent* event);
    // After the box handled a release.
    void released(const QMouseEvent* event);
    // The person left the box.
    void left() { m_selectedByWindow = false; }

private:
    QLineEdit* m_box;
    bool m_selectsAll = false;
    bool m_clickedIn = false; // the focus came with a click whose release is still to come
    bool m_hadFocus = false; // the box had the keyboard before: a window coming back keeps the caret
    bool m_selectedByWindow = false; // the opening window selected the text; no click has come since
};
