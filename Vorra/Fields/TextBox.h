#pragma once

#include "BroughtText.h"
#include "ClickSelection.h"

#include <QLineEdit>

#include <functional>

class EditingSpan;
class QStyleOptionFrame;

// The one-line box inside every text and number field, made of small pieces: it keeps one line of
// what can be seen (OneLine), or a code with no blank, reads what keys (KeyText) and an input method
// type (TypedText), is edited from the keyboard coming to it until the person leaves it
// (EditingSpan), selects its text on a click that brings the keyboard (ClickSelection), takes text
// brought whole by a paste, its menu's Paste (BoxMenu), a drop or the middle button as a text, a code
// or one value (BroughtText), and while no one edits it draws a text too wide for it cut or a figure
// smaller (ShownText, ShownLine).
//
// It tells the program's text from everyone else's: each change of its text that the program did
// not make through showText is reported through edited, with the way it came, so that no edit
// reaches the box without reaching the caller. showText changes the box only when the text differs
// from the box's as the books keep it, so the caret, the undo history and a joiner typed last stay
// when the books echo back what was typed.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    // How a change of the text came. Keys are typed (or taken back) one at a time, and may make a
    // value still on its way; a person's edit in one go (a paste, a drop, the middle button, Cut,
    // Undo, a key with Ctrl) brings the text whole; and text set from outside, with no key or click
    // of the person's (a screen reader's edit), is whole too, one edit perhaps of a pair (a deletion
    // and the insertion that replaces it).
    enum class Way { keys, whole, outside };
    Q_ENUM(Way)

    explicit TextBox(QWidget* parent = nullptr);

    // Shows the program's text; reports nothing.
    void showText(const QString& text);
    void setSelectsAllOnClickIn(bool selects) { m_clicks.setSelectsAll(selects); }
    // A box that holds a figure (a number field's): its last digits matter as much as its first.
    void setFigure(bool figure);
    // The text as the box draws it: while it is being edited, the text itself (scrolled to the
    // caret as every box is); otherwise as ShownText draws it.
    QString shownText() const;
    QFont shownFont() const;
    // Whether the person is editing the box (EditingSpan).
    bool isEditing() const;
    // Makes the box one value's (BroughtText): `takes` says whether a text dropped or pasted with
    // the middle button stands for a value the caller keeps.
    void setTakesWhole(std::function<bool(const QString&)> takes);
    // Makes the box keep its text by the rule the books keep the field it edits by
    // (TextRules::ruleOf): a code's box keeps no blank and nothing unseen, however its text comes
    // (BroughtText); any other one line.
    void keepAs(TextRule rule) { m_brought.keepAs(rule); }
    // Commits what the box shows, as the person leaving it, pressing Return or Enter in it, or
    // pressing with the pointer what acts while the box has the keyboard (a sheet's primary button)
    // does: what no one sees that the box kept while it was being typed into (a joiner typed last,
    // waiting for the letter after it) goes, and the caller hears of it.
    void commit();

public slots:
    // Pastes the clipboard's text as the box reads a text brought in (BroughtText): Ctrl+V,
    // Shift+Insert, the box's menu and the Edit menu's Paste.
    void paste();

signals:
    void edited(const QString& text, TextBox::Way way);
    // The person began or ended editing the box.
    void editingChanged(bool editing);
    // A text dropped or pasted with the middle button was refused whole.
    void refusedWhole(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void changed(const QString& text);
    // The box's style option, and the width of its line of text (ShownLine).
    QStyleOptionFrame panel() const;
    int lineWidth() const;

    EditingSpan* m_span;
    ClickSelection m_clicks;
    BroughtText m_brought;
    bool m_showing = false;
    // The text the box held before the change in hand.
    QString m_last;
    bool m_figure = false;
    // Whether an input method is composing a text in the box.
    bool m_composing = false;
    // Whether the change in hand is being typed (keys, an input method), not brought whole.
    bool m_typing = false;
    // The way of the edit being made now: keys while a key without Ctrl is handled.
    Way m_way = Way::whole;
};
