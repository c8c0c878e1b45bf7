#include "Accessible.h"

#include "AccessibleButton.h"
#include "AccessibleRows.h"
#include "AccessibleTables.h"
#include "PaintedTables.h"
#include "Pressable.h"
#include "RowActions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTextEdit>

namespace {

constexpr char kRole[] = "vorraAccessibleRole";
constexpr char kClosesOnChoice[] = "vorraClosesOnChoice";

// Whether a widget is a container of its own making (its nearest Qt class a plain widget, frame or
// dialog), whose role can be given without losing what Qt's own interface offers.
bool isPlainContainer(const QWidget* widget)
{
    static const QMetaObject* const plain[]
        = { &QWidget::staticMetaObject, &QFrame::staticMetaObject, &QDialog::staticMetaObject };
    static const QMetaObject* const own[] = { &QAbstractScrollArea::staticMetaObject, &QLabel::staticMetaObject,
        &QLineEdit::staticMetaObject, &QComboBox::staticMetaObject, &QAbstractSpinBox::staticMetaObject,
        &QAbstractSlider::staticMetaObject, &QMenu::staticMetaObject, &QMenuBar::staticMetaObject,
        &QTabBar::staticMetaObject, &QTextEdit::staticMetaObject };
    for (const QMetaObject* meta = widget->metaObject(); meta; meta = meta->superClass()) {
        if (std::find(std::begin(own), std::end(own), meta) != std::end(own))
            return false;
        if (std::find(std::begin(plain), std::end(plain), meta) != std::end(plain))
            return true;
    }
    return false;
}

// A button that shows its own text, which names it.
bool hasOwnText(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && !button->text().isEmpty();
}

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Asked once for each class up the object's hierarchy: decide on the first asking alone.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && RowActions::isPaintedList(view))
        return new AccessibleRowList(view);
    if (dynamic_cast<PaintedTables*>(widget))
        return new AccessiblePaintedTables(widget);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return new AccessibleButton(button);
    if (dynamic_cast<Pressable*>(widget))
        return new AccessiblePressable(widget);
    if (const auto role = Accessible::explicitRole(widget); role && isPlainContainer(widget))
        return new QAccessibleWidget(widget, *role);
    return nullptr;
}

} // namespace

namespace Accessible {

void install()
{
    QAccessible::installFactory(interfaceFor);
}

void setRole(QWidget* widget, QAccessible::Role role)
{
    widget->setProperty(kRole, int(role));
    // An interface made before the role was given (a name set first while assistive technology
    // listens makes one) is made again, with the role.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

std::optional<QAccessible::Role> explicitRole(const QWidget* widget)
{
    const QVariant role = widget ? widget->property(kRole) : QVariant();
    if (!role.isValid())
        return std::nullopt;
    return QAccessible::Role(role.toInt());
}

void setName(QWidget* control, const QString& name)
{
    for (QWidget* widget = control; widget; widget = widget->focusProxy())
        widget->setAccessibleName(name);
}

QList<QWidget*> labelTargets(QWidget* control)
{
    if (hasOwnText(control))
        return {};
    if (!control->accessibleName().isEmpty()) {
        setName(control, control->accessibleName());
        return {};
    }
    QList<QWidget*> targets;
    if (control->focusProxy() || control->focusPolicy() != Qt::NoFocus) {
        for (QWidget* widget = control; widget; widget = widget->focusProxy()) {
            if (widget->accessibleName().isEmpty())
                targets.append(widget);
        }
        return targets;
    }
    for (QWidget* widget : control->findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() || widget->isHidden() || hasOwnText(widget)
            || !widget->accessibleName().isEmpty())
            continue;
        if (!targets.isEmpty())
            return {}; // several inputs: each needs a name of its own
        targets.append(widget);
    }
    return targets;
}

void announce(QWidget* alert)
{
    if (!QAccessible::isActive() || !alert)
        return;
    QAccessibleEvent event(alert, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void closeOnChoice(QMenu* menu)
{
    if (!menu || menu->property(kClosesOnChoice).toBool())
        return;
    menu->setProperty(kClosesOnChoice, true);
    // A submenu's choice is reported by every menu above it as well.
    QObject::connect(menu, &QMenu::triggered, menu, [] {
        for (int open = 0; open < 8; ++open) {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                break;
            popup->close();
        }
    });
}

} // namespace Accessible
