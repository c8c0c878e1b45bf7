#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// How long a person edits a one-line box: from the moment it takes the keyboard until the person
// leaves it, for another control of its window, or because the box goes from the screen. The
// keyboard going to another window (a sheet, another program, the window minimised) or to a pop-up
// (a menu over the box) is not leaving: the editing goes on when the keyboard comes back, with the
// text as it was, neither written again nor tidied. Only a box whose window gave the keyboard to
// another of its controls meanwhile (a screen switched while the window was behind) is left, once
// the window is back.
//
// It watches the box and whatever takes the keyboard for it (a date edit's line edit is given the
// keyboard through the date edit), and hears of the focus before the box's own handlers do, so
// that an owner ending its typing as the editing ends does so before the box tidies its text.
class EditingSpan : public QObject {
    Q_OBJECT
public:
    explicit EditingSpan(QWidget* box);

    bool isEditing() const { return m_editing; }
    // While `holds` says so (the box shows text it refuses), a click that gives a button of the
    // window the keyboard does not end the editing at once: the press is judged first, and when it
    // is stopped for the box the keyboard comes straight back. The editing ends only if it has not
    // come back once the event loop turns.
    void setHeldThroughClick(std::function<bool()> holds) { m_holds = std::move(holds); }

signals:
    // The person began or ended editing the box.
    void editingChanged(bool editing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setEditing(bool editing);
    void focusLeft(Qt::FocusReason reason);
    // The keyboard went to another window or a pop-up while the box was edited: the editing ends
    // only if it comes back to another control of the box's window.
    void awayFromWindow();
    bool hasKeyboard() const;

    QWidget* m_box;
    // What takes the keyboard for the box: the end of its chain of focus proxies.
    QPointer<QWidget> m_keyboard;
    bool m_editing = false;
    std::function<bool()> m_holds;
    QMetaObject::Connection m_away;
};
