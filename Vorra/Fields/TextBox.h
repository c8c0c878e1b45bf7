#pragma once

#include <QLineEdit>

#include <functional>

class EditingSpan;

// The one-line box inside every text and number field. It tells the program's text from everyone
// else's: each change of its text that the program did not make through showText (a key, a paste,
// undo, a drop, or text set through the accessibility interface) is reported through edited, so
// no edit reaches the box without reaching the caller. showText changes the box only when the text
// differs, so the caret and the undo history stay when the books echo back what was typed. A window
// that opens with the keyboard in the box has its whole text selected, so that the first key
// replaces what the window opened with. While no one is editing it, a text wider than the box shows
// its start and ends in an ellipsis (a long vendor or client name in a narrow window), never a part
// scrolled to wherever the caret last was; a figure is drawn smaller rather than cut, down to the
// smallest size that reads (a box is made wide enough for its figures at that size).
//
// A one-line box keeps one line: a line break that comes in with a paste, a drop or a screen
// reader's text becomes a space (none beside a blank, none at either end of the text), so that
// what the box shows is what its caller gets («Kavya⏎Shetty» is «Kavya Shetty»; a number pasted
// with a line break after it reads as the number). A paste keeps its place in the undo history.
//
// The box is being edited from the moment it takes the keyboard until the person leaves it
// (EditingSpan): a window change or a pop-up in between is no leaving.
//
// Text dragged from another box is copied, never moved: the box it came from keeps its text,
// and the drop is one step of this box's undo history, which it takes the keyboard for. A box
// whose text is one value (a number field's) takes text dropped on it, or pasted with the middle
// button (the primary selection), whole: it replaces the value when the caller takes it, and is
// refused whole otherwise, the drag never landing and nothing joining the number.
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
    // A box that holds a figure (a number field's): its last digits matter as much as its first.
    void setFigure(bool figure);
    // The text as the box draws it: while it is being edited, the text itself (scrolled to the
    // caret as every box is); otherwise from its start, cut with an ellipsis where it is wider
    // than the box, but a figure whole (cut so only in a box too narrow for it at the smallest size).
    QString shownText() const;
    // The font the text is drawn in: the box's, but for a figure wider than the box while no one
    // edits it, one just small enough that the whole figure fits, never below the smallest size.
    QFont shownFont() const;
    // Whether the person is editing the box, as said above.
    bool isEditing() const;
    // Makes the box one value's, as said above: `takes` says whether a text dropped or pasted with
    // the middle button stands for a value the caller keeps.
    void setTakesWhole(std::function<bool(const QString&)> takes) { m_takesWhole = std::move(takes); }

signals:
    void edited(const QString& text);
    // The person began or ended editing the box.
    void editingChanged(bool editing);
    // A text dropped or pasted with the middle button was refused whole.
    void refusedWhole(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TextBoxOneLine;

    // Where the box lays its line of text, as QLineEdit does: the contents less the text margins,
    // and a small margin of its own either side.
    QRect textLine() const;
    void followEditing(bool editing);
    // How a drag over the box is taken.
    enum class Take { refused, whole, asText };
    Take takeOf(const QDropEvent* event) const;
    void dragOver(QDragMoveEvent* event);
    // Puts a value's whole text in place of the box's, as one step of the undo history.
    void replaceWhole(const QString& text);

    bool m_showing = false;
    bool m_figure = false;
    bool m_selectsAllOnClickIn = false;
    bool m_clickedIn = false; // the focus came with a click whose release is still to come
    bool m_hadFocus = false; // the box had the keyboard before: a window coming back keeps the caret
    bool m_selectedByWindow = false; // the opening window selected the text; no click has come since
    EditingSpan* m_span;
    std::function<bool(const QString&)> m_takesWhole;
};
