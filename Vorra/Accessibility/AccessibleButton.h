#pragma once

#include <QAccessibleWidget>

class QAbstractButton;
class QMenu;

// Every button as assistive technology sees it. Its role follows what it is (a menu button, a
// check box, or the role it was given: a tab, a radio segment); its action does what a click does,
// signals and all (Qt's own "Toggle" only flips the check mark and reports no click), and runs
// after the request is answered, so an action that opens a menu never holds the caller up. While
// its menu is open the menu is its child, and showing the menu again closes it.
class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(QAbstractButton* button);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    QAbstractButton* button() const;
    QMenu* menu() const;
    QMenu* openMenu() const;
    // A button that acts on a press and shows its menu from its arrow.
    bool isSplit() const;
};

// A widget that is not a button but answers a click (Pressable): a button, or the role it was
// given, whose press does what the click does.
class AccessiblePressable : public QAccessibleWidget {
public:
    explicit AccessiblePressable(QWidget* widget);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
};

// A widget holding a stepped number (SteppedNumber) as one spin button: its value is the number,
// setting the value or its Increase and Decrease actions step it as its buttons do, and the buttons
// themselves are not shown apart.
class AccessibleSpinButton : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleSpinButton(QWidget* widget);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override { return QAccessible::SpinBox; }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }
};
