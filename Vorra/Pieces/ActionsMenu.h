#pragma once

#include <QMenu>

// A menu of actions on a record: an item whose "destructive" property is true (Delete, Void) is
// drawn in the brick colour, so what cannot be taken back reads apart from the rest.
class ActionsMenu : public QMenu {
    Q_OBJECT
public:
    explicit ActionsMenu(QWidget* parent = nullptr);

    // Marks the item as one that cannot be taken back.
    static void setDestructive(QAction* action);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};
