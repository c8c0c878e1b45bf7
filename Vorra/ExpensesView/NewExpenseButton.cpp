/*
 * Gives one tool button two parts, a click that acts at once and a menu of further actions, and
 * hands each choice straight to the application model without keeping anything itself. Its icon is
 * a picture in a theme colour, so it is made again whenever that colour may have changed.
 */
#include "NewExpenseButton.h"

#include "AppModel/ExpenseActions.h"
#include "AppModel/ReceiptIntake.h"
#include "AppModel/ScreenState.h"
#include "Theme/Icons.h"
#include "Theme/Theme.h"

#include <QEvent>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

NewExpenseButton::NewExpenseButton(AppModel& model, QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(u"newExpense"_s);
    setAutoRaise(true);
    // This mode keeps the arrow apart from the button, so a click on the plus emits clicked and
    // does not open the menu.
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolTip(u"New expense (Ctrl+N)"_s);
    setAccessibleName(u"New expense"_s);
    setIconSize(QSize(16, 16));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Tab reaches the button, but a mouse click does not take the keyboard from where it was.
    setFocusPolicy(Qt::TabFocus);

    // The button is the menu's parent because setMenu does not take ownership.
    auto* menu = new QMenu(this);
    menu->setObjectName(u"newExpenseMenu"_s);
    connect(menu->addAction(u"New Expense"_s), &QAction::triggered, this,
        [&model] { ExpenseActions::newExpense(model, false); });
    connect(menu->addAction(u"New Mileage Trip"_s), &QAction::triggered, this,
        [&model] { ExpenseActions::newExpense(model, true); });
    connect(menu->addAction(u"Add Receipts…"_s), &QAction::triggered, this,
        [&model] { ReceiptIntake::chooseReceipts(model, std::nullopt); });
    menu->addSeparator();
    connect(menu->addAction(u"Recurring Expenses…"_s), &QAction::triggered, this,
        [&model] { ScreenState::of(model).setSheet(Sheet::recurring()); });
    setMenu(menu);
    connect(this, &QToolButton::clicked, this, [&model] { ExpenseActions::newExpense(model, false); });
    tint();
}

void NewExpenseButton::tint()
{
    setIcon(Icons::icon(u"plus", Theme::color(Theme::ink2, this)));
}

void NewExpenseButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        tint();
    QToolButton::changeEvent(event);
}

void NewExpenseButton::showEvent(QShowEvent* event)
{
    // The colour is looked up for this widget, which may not yet have stood in its window when the
    // constructor asked.
    tint();
    QToolButton::showEvent(event);
}
