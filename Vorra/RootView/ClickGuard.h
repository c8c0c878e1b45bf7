#pragma once

#include <QObject>

// Has the pointer press Qt's own buttons and menus as it presses every control of ours (Press).
// The second click of a double-click, which Qt takes as another press, presses no button: a person
// who double-clicks a button that makes a record makes one, and one who double-clicks a row's
// remove button does not remove the row that moves under the pointer. A menu's item acts only when
// let go over the item the press went down on in that menu: a press dragged to another item, or
// to a menu it did not begin in, chooses nothing. Installed on the application while its parent
// lives.
class ClickGuard : public QObject {
    Q_OBJECT
public:
    explicit ClickGuard(QObject* parent);
    ~ClickGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
