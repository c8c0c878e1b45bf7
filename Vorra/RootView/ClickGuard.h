#pragma once

#include <QObject>

// Has the pointer press Qt's own buttons and menus as it presses every control of ours (Press).
// The second click of a double-click, which Qt takes as another press, presses no button: a person
// who double-clicks a button that makes a record makes one, and one who double-clicks a row's
// remove button does not remove the row that moves under the pointer. A menu's item acts when let
// go over the item the press went down on in that menu, or over an item of a menu that the press
// opened (a title of the menu bar pressed, dragged down to the item and let go): a press dragged
// from one item to another, or off the menu, chooses nothing. Installed on the application while
// its parent lives.
class ClickGuard : public QObject {
    Q_OBJECT
public:
    explicit ClickGuard(QObject* parent);
    ~ClickGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
