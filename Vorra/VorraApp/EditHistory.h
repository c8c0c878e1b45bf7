#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;
class Toast;

// What Edit › Undo and Redo act on. Undo takes back the typing of the text box that has the
// keyboard while it has any, else the last Undo the toast has on offer (a deleted expense or draft,
// a receipt read again, a project made), also while a later message shows in its place, so that a
// person who removed something takes it back by a key, Ctrl+Z, however the removal began and
// whatever came meanwhile. Redo redoes a text box's typing. Each is enabled only while it can act,
// as the keyboard moves, the text changes and Undos come on offer and end.
//
// The toast is told, as the keyboard moves and the box's typing comes and goes, whether Ctrl+Z
// pressed where the keyboard is reaches its Undos: in the window whose Edit menu this is, outside a
// text box with typing of its own to take back. A date field's typed keys are no such typing: Ctrl+Z
// ends them as every shortcut does, the day they make kept, and reaches the Undos.
class EditHistory : public QObject {
    Q_OBJECT
public:
    // `window` is the one whose Edit menu holds the actions, where their keys act.
    EditHistory(Toast& toast, QAction* undo, QAction* redo, QWidget* window);

    void undo();
    void redo();

protected:
    // A text box takes Ctrl+Z for itself even with nothing to undo: then it goes to Edit › Undo.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focus);
    void update();
    // Whether Undo is the text box's: it has typing of its own to take back.
    bool boxTakesUndo() const;

    Toast& m_toast;
    QPointer<QWidget> m_window;
    QAction* m_undo;
    QAction* m_redo;
    // The text box that has the keyboard, whose changes change what Undo and Redo can do.
    QPointer<QWidget> m_box;
    QList<QMetaObject::Connection> m_boxChanges;
};
