#include "Accessible.h"

#include "AccessibleButton.h"
#include "AccessibleCombo.h"
#include "AccessibleDateEdit.h"
#include "AccessibleDayGrid.h"
#include "AccessibleMenuItem.h"
#include "AccessibleRows.h"
#include "AccessibleScrollArea.h"
#include "AccessibleTables.h"
#include "AccessibleUpdates.h"
#include "BusEvents.h"
#include "BusStates.h"
#include "PaintedTables.h"
#include "Pressable.h"
#include "Presses/PressedControl.h"
#include "SteppedNumber.h"
#include "Theme/PlainText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

namespace {

constexpr char kRole[] = "vorraAccessibleRole";
constexpr char kClosesOnChoice[] = "vorraClosesOnChoice";

// The nearest Qt class of a widget: the first up its hierarchy named like Qt's.
const QMetaObject* nearestQtClass(const QWidget* widget)
{
    for (const QMetaObject* meta = widget->metaObject(); meta; meta = meta->superClass()) {
        const char* name = meta->className();
        if (name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z')
            return meta;
    }
    return nullptr;
}

// Whether a widget is a container of its own making: its nearest Qt class is a plain widget, frame
// or dialog, whose role can be given without losing what Qt's own interface offers.
bool isPlainContainer(const QWidget* widget)
{
    static const QMetaObject* const plain[]
        = { &QWidget::staticMetaObject, &QFrame::staticMetaObject, &QDialog::staticMetaObject };
    return std::find(std::begin(plain), std::end(plain), nearestQtClass(widget)) != std::end(plain);
}

// Whether Qt would read a widget as a plain scroll area (not a list, a table or a text editor).
bool isPlainScrollArea(const QWidget* widget)
{
    const QMetaObject* qt = nearestQtClass(widget);
    return qt == &QScrollArea::staticMetaObject || qt == &QAbstractScrollArea::staticMetaObject;
}

// A button that shows its own text, which names it.
bool hasOwnText(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && !button->text().isEmpty();
}

// Whether a widget hands its focus on to one of its own children.
bool handsFocusInside(const QWidget* widget)
{
    const QWidget* proxy = widget->focusProxy();
    while (proxy && proxy->focusProxy())
        proxy = proxy->focusProxy();
    return proxy && widget->isAncestorOf(proxy);
}

// A container of ours, in the role it was given (a filler by default, a window while it is one).
// One that hands its focus to a box inside it (a field's frame, a calendar) never says it has the
// focus, nor that it takes it: the box does.
class AccessibleContainer : public QAccessibleWidget {
public:
    explicit AccessibleContainer(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Client)
    {
    }

    QAccessible::Role role() const override
    {
        if (const auto role = Accessible::explicitRole(widget()))
            return *role;
        return widget()->isWindow() ? QAccessible::Window : QAccessible::Client;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (handsFocusInside(widget()))
            state.focused = state.focusable = false;
        return state;
    }

    QStringList actionNames() const override
    {
        return handsFocusInside(widget()) ? QStringList() : QAccessibleWidget::actionNames();
    }
};

// A window of ours presented as a dialog: its action closes it, as its Close shortcut does.
class AccessibleDialogWindow : public QAccessibleWidget {
public:
    explicit AccessibleDialogWindow(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Dialog)
    {
    }

    static QString closeAction() { return QStringLiteral("Close"); }

    // A pop-up is found under the widget it was opened from (a date field's calendar), which tells
    // of it as its child while it shows: the application lists no pop-up among its windows.
    QAccessibleInterface* parent() const override
    {
        QWidget* opener = widget()->parentWidget();
        if (widget()->windowType() == Qt::Popup && opener)
            return QAccessible::queryAccessibleInterface(opener);
        return QAccessibleWidget::parent();
    }

    QStringList actionNames() const override
    {
        return QStringList { closeAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == closeAction())
            QMetaObject::invokeMethod(widget(), &QWidget::close, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (!object)
        return nullptr;
    // Asked once for each class up the object's hierarchy: decide on the first asking alone.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto* action = qobject_cast<QAction*>(object))
        return AccessibleMenuItem::isInMenu(action) ? new AccessibleMenuItem(action) : nullptr;
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return new AccessibleComboBox(combo);
    if (auto* date = qobject_cast<QDateTimeEdit*>(widget))
        return new AccessibleDateEdit(date);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        if (AccessibleDayGrid::isDayGrid(view))
            return new AccessibleDayGrid(view);
        if (QComboBox* combo = AccessibleComboList::comboOf(view))
            return new AccessibleComboList(view, combo);
        if (AccessibleRowList::isPaintedList(view))
            return new AccessibleRowList(view);
    }
    if (isPlainScrollArea(widget))
        return new AccessibleScrollArea(static_cast<QAbstractScrollArea*>(widget));
    if (dynamic_cast<PaintedTables*>(widget))
        return new AccessiblePaintedTables(widget);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return new AccessibleButton(button);
    if (dynamic_cast<Pressable*>(widget))
        return new AccessiblePressable(widget);
    if (dynamic_cast<SteppedNumber*>(widget))
        return new AccessibleSpinButton(widget);
    // A calendar holds its month's controls and its table of days, which takes its keys (Qt's would
    // say it is a table, of no cells, that has the focus).
    if (qobject_cast<QCalendarWidget*>(widget))
        return new AccessibleContainer(widget);
    if (const auto role = Accessible::explicitRole(widget); role && isPlainContainer(widget)) {
        if (*role == QAccessible::Dialog && widget->isWindow())
            return new AccessibleDialogWindow(widget);
        return new AccessibleContainer(widget);
    }
    // A plain widget or frame of ours, asked for also before it is placed in a window (a name given
    // while it is built); a dialog keeps Qt's own.
    if (isPlainContainer(widget) && !qobject_cast<QDialog*>(widget))
        return new AccessibleContainer(widget);
    return nullptr;
}

// Names each pop-up menu as it shows, when it has no name of its own: by its title, else by the
// button that opens it, as that button is named then (a rate menu's button says the rate chosen last).
class MenuNames : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || (!menu->accessibleName().isEmpty() && !menu->property(kNamedHere).toBool()))
            return false;
        QString name = withoutMnemonics(menu->title());
        if (name.isEmpty()) {
            if (auto* button = qobject_cast<QAbstractButton*>(Press::openerOf(menu))) {
                QAccessibleInterface* opener = QAccessible::queryAccessibleInterface(button);
                name = opener ? opener->text(QAccessible::Name) : withoutMnemonics(button->text());
            }
        }
        if (!name.isEmpty() && name != menu->accessibleName()) {
            menu->setAccessibleName(name);
            menu->setProperty(kNamedHere, true);
        }
        return false;
    }

private:
    static constexpr char kNamedHere[] = "vorraMenuNamedByOpener";
};

} // namespace

namespace Accessible {

void install()
{
    QAccessible::installFactory(interfaceFor);
    AccessibleUpdates::install();
    static QPointer<QObject> menuNames;
    if (!menuNames) {
        menuNames = new MenuNames(qApp);
        qApp->installEventFilter(menuNames);
    }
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
        rename(widget, name);
}

void nameRow(QWidget* row, const QString& name)
{
    if (explicitRole(row) != QAccessible::Grouping)
        setRole(row, QAccessible::Grouping);
    rename(row, name);
}

void rename(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

void describe(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

QList<QWidget*> labelTargets(QWidget* control)
{
    if (hasOwnText(control))
        return {};
    if (!control->accessibleName().isEmpty()) {
        setName(control, control->accessibleName());
        return {};
    }
    // A group (of radio segments) takes the label itself.
    if (explicitRole(control) == QAccessible::Grouping)
        return { control };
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

namespace {
constexpr char kSaying[] = "vorraSayPolitely";
}

bool saysLater()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QList<QTimer*> timers = window->findChildren<QTimer*>(QLatin1String(kSaying));
        if (std::any_of(timers.begin(), timers.end(), [](const QTimer* timer) { return timer->isActive(); }))
            return true;
    }
    return false;
}

void sayPolitely(QWidget* source, const QString& text)
{
    if (!source)
        return;
    // Once the keys pause: a sum that changes at every key is said once, as it stands then.
    auto* later = source->findChild<QTimer*>(QLatin1String(kSaying), Qt::FindDirectChildrenOnly);
    if (text.isEmpty()) {
        if (later)
            later->stop();
        return;
    }
    if (!QAccessible::isActive())
        return;
    if (!later) {
        later = new QTimer(source);
        later->setObjectName(QLatin1String(kSaying));
        later->setSingleShot(true);
        later->setInterval(kSayAfterTyping);
        QObject::connect(later, &QTimer::timeout, source, [source, later] {
            // A widget that went from the screen with its screen meanwhile (a box left for another
            // screen, which says which value it kept) speaks from its window, while that shows.
            QWidget* from = source->isVisible() ? source : source->window();
            if (from->isVisible())
                BusEvents::announce(QAccessible::queryAccessibleInterface(from), later->property("text").toString());
        });
    }
    later->setProperty("text", text);
    later->start();
}

void sayAtOnce(QWidget* source, const QString& text)
{
    if (!QAccessible::isActive() || !source || text.isEmpty())
        return;
    BusEvents::announce(QAccessible::queryAccessibleInterface(source), text, true);
}

void setVerdict(QWidget* box, const QString& verdict, bool invalid)
{
    describe(box, verdict);
    const bool changed = BusStates::isInvalidEntry(box) != invalid;
    BusStates::setInvalidEntry(box, invalid);
    if (changed && QAccessible::isActive())
        BusEvents::stateChanged(QAccessible::queryAccessibleInterface(box), QStringLiteral("invalid-entry"), invalid);
}

void closeOnChoice(QMenu* menu)
{
    if (!menu || menu->property(kClosesOnChoice).toBool())
        return;
    menu->setProperty(kClosesOnChoice, true);
    // A submenu's choice is reported by every menu above it as well. The menus close, and the pop-up
    // they opened from stays (a calendar whose month was chosen).
    QObject::connect(menu, &QMenu::triggered, menu, [] {
        for (int open = 0; open < 8; ++open) {
            auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!shown)
                break;
            shown->close();
        }
    });
}

} // namespace Accessible
