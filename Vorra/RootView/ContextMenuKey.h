#pragma once

#include <QObject>

// Shift+F10 opens the context menu of whatever has the keyboard, as the Menu key does (a box's
// menu of Cut, Copy and Paste, at its caret), in every window of the program. Installed on the
// application while its parent lives.
class ContextMenuKey : public QObject {
    Q_OBJECT
public:
    explicit ContextMenuKey(QObject* parent);
    ~ContextMenuKey() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
