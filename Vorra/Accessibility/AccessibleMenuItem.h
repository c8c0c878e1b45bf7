#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QWidget;

// An item of a menu or of the menu bar as assistive technology meets it: as Qt's own, except that
// its press runs the item's action on a later turn of the event loop, after the request is
// answered, so an item that opens a dialog with an event loop of its own (a file chooser) never
// holds the caller up. A submenu's item shows or hides its submenu, its one child.
class AccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit AccessibleMenuItem(QAction* action);

    // Whether an action is shown in a menu or the menu bar, where this interface stands for it.
    static bool isInMenu(const QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    // The menu or menu bar that shows the action: the one showing now, else the first.
    QWidget* owner() const;

    QPointer<QAction> m_action;
};
