#pragma once

#include <QObject>

// Has a double-click press a button once: the second click of it, which Qt takes as another press,
// presses nothing, so a person who double-clicks a button that makes a record makes one, and one
// who double-clicks a row's remove button does not remove the row that moves under the pointer.
// Installed on the application while its parent lives.
class DoubleClickGuard : public QObject {
    Q_OBJECT
public:
    explicit DoubleClickGuard(QObject* parent);
    ~DoubleClickGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
