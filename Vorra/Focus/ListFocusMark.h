#pragma once

#include <QObject>

class QAbstractItemView;
class QWidget;

// Whether the row a list's keyboard stands on wears the keyboard's mark, by the rule the buttons
// keep (KeyboardFocus): only for focus the keys brought. Tab, Shift+Tab or a shortcut into the list
// brings the mark; a click in the list takes it off, the click that gives the list the focus as
// well as one in a list that had it already, so that the chosen row does not wear a second
// outline; a key pressed in the list (an arrow, a Page key) brings it back. The window or a menu
// taking the focus for a while gives it back as it was. The list's painters ask isShown(); the list
// is drawn again whenever the answer changes.
class ListFocusMark : public QObject {
    Q_OBJECT
public:
    explicit ListFocusMark(QAbstractItemView* view);

    // Whether the list `view` draws the mark now: it has the focus and the keys brought it there.
    // A view without a ListFocusMark never does.
    static bool isShown(const QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMarked(bool marked);

    QAbstractItemView* m_view;
    bool m_marked = false;
};
