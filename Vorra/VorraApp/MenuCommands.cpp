/*
 * Builds the menus in the bar and keeps their items in step with the model. The build methods make
 * their items through add, which wires shortcut and callback and files the action under its object
 * name. Choosing an item calls into the model or the application; the change signals of the
 * model's parts lead back to updateActions, which finds actions by name to set titles, checks and
 * enabled states. The names used there must match those given while building.
 */
#include "MenuCommands.h"

#include "EditHistory.h"

#include "AppModel/AppModel.h"
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ReceiptIntake.h"
#include "AppModel/ScreenState.h"
#include "AppModel/StatementImport.h"
#include "Presses/Refusals.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {
// Runs a text command (cut, copy, …) on the focused text field, if it has one.
void onFocusedText(const char* slot)
{
    QWidget* focus = QApplication::focusWidget();
    // The slot is looked up by its full signature but invoked by its bare name: "copy()" loses its
    // last two characters and becomes "copy". A focused widget without such a slot, a button for
    // instance, is passed over.
    if (focus && focus->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot)) >= 0)
        QMetaObject::invokeMethod(focus, QByteArray(slot).chopped(2).constData());
}
} // namespace

MenuCommands::MenuCommands(AppModel& model, Application application, QMenuBar* bar)
    : QObject(bar)
    , m_model(model)
    , m_application(std::move(application))
{
    setObjectName(u"menuCommands"_s);
    // The builds copy the callbacks into the actions, so changing m_application afterwards does
    // not reach the items. They come before updateActions, which dereferences the actions they
    // registered.
    buildFile(bar);
    buildEdit(bar);
    buildView(bar);
    buildGo(bar);
    buildHelp(bar);
    connect(&ScreenState::of(model), &ScreenState::showPreviewChanged, this, &MenuCommands::updateActions);
    connect(&ScreenState::of(model), &ScreenState::screenChanged, this, &MenuCommands::updateActions);
    connect(&OpenBooks::of(model), &OpenBooks::readOnlyChanged, this, &MenuCommands::updateActions);
    updateActions();
}

// The menu owns the action; m_actions finds it by name and m_ordered keeps the order of making.
// The callback may be empty: Undo and Redo pass none and are connected to the history instead. The
// check before the call is needed because calling an empty std::function throws.
QAction* MenuCommands::add(
    QMenu* menu, const QString& name, const QString& text, const QKeySequence& shortcut, std::function<void()> perform)
{
    auto* action = new QAction(text, menu);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The shortcuts work wherever the focus is in the window, also while the menu bar is hidden.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [perform = std::move(perform)] {
        if (perform)
            perform();
    });
    menu->addAction(action);
    m_actions.insert(name, action);
    m_ordered.append(action);
    return action;
}

QMenu* MenuCommands::menu(const QString& objectName) const
{
    for (QMenu* menu : m_menus) {
        if (menu->objectName() == objectName)
            return menu;
    }
    return nullptr;
}

void MenuCommands::buildFile(QMenuBar* bar)
{
    QMenu* file = bar->addMenu(u"&File"_s);
    file->setObjectName(u"fileMenu"_s);
    m_menus.append(file);
    // Capturing m by reference binds the lambdas to the model itself, not to this local name, so
    // they stay valid after the method returns for as long as the model lives.
    AppModel& m = m_model;
    add(file, u"newExpenseAction"_s, u"New Expense"_s, QKeySequence(u"Ctrl+N"_s),
        [&m] { ExpenseActions::newExpense(m, false); });
    add(file, u"newInvoiceAction"_s, u"New Invoice"_s, QKeySequence(u"Ctrl+Shift+N"_s),
        [&m] { DocumentActions::newDocument(m, DocKind::invoice, std::nullopt); });
    add(file, u"newEstimateAction"_s, u"New Estimate"_s, QKeySequence(u"Ctrl+Shift+E"_s),
        [&m] { DocumentActions::newDocument(m, DocKind::estimate, std::nullopt); });
    add(file, u"newMileageTripAction"_s, u"New Mileage Trip"_s, {}, [&m] { ExpenseActions::newExpense(m, true); });
    add(file, u"newClientAction"_s, u"New Client"_s, {}, [&m] { ClientActions::newClient(m); });
    file->addSeparator();
    add(file, u"addReceiptsAction"_s, u"Add Receipts…"_s, QKeySequence(u"Ctrl+I"_s),
        [&m] { ReceiptIntake::chooseReceipts(m, std::nullopt); });
    add(file, u"importStatementAction"_s, u"Import Bank Statement…"_s, QKeySequence(u"Ctrl+Shift+I"_s),
        [&m] { StatementImport::importStatement(m); });
    file->addSeparator();
    add(file, u"exportYearAction"_s, u"Export Year-End Bundle…"_s, QKeySequence(u"Ctrl+Alt+E"_s),
        [&m] { ScreenState::of(m).setSheet(Sheet::exportYear()); });
    file->addSeparator();
    // Quitting keeps what the books hold; the text a box refuses is not in them.
    Refusals::letPass(add(file, u"quitAction"_s, u"Quit"_s, QKeySequence(u"Ctrl+Q"_s), m_application.quit));
}

void MenuCommands::buildEdit(QMenuBar* bar)
{
    QMenu* edit = bar->addMenu(u"&Edit"_s);
    edit->setObjectName(u"editMenu"_s);
    m_menus.append(edit);
    // Undo takes back a text box's typing, else what the toast offers to undo.
    QAction* undo = add(edit, u"undoAction"_s, u"Undo"_s, QKeySequence::Undo, {});
    QAction* redo = add(edit, u"redoAction"_s, u"Redo"_s, QKeySequence::Redo, {});
    // The history is given the top-level widget above the bar, so the bar must already sit in its
    // window when the menus are built.
    auto* history = new EditHistory(m_model.toast(), undo, redo, bar->window());
    connect(undo, &QAction::triggered, history, &EditHistory::undo);
    connect(redo, &QAction::triggered, history, &EditHistory::redo);
    edit->addSeparator();
    add(edit, u"cutAction"_s, u"Cut"_s, QKeySequence::Cut, [] { onFocusedText("cut()"); });
    add(edit, u"copyAction"_s, u"Copy"_s, QKeySequence::Copy, [] { onFocusedText("copy()"); });
    add(edit, u"pasteAction"_s, u"Paste"_s, QKeySequence::Paste, [] { onFocusedText("paste()"); });
    add(edit, u"selectAllAction"_s, u"Select All"_s, QKeySequence::SelectAll, [] { onFocusedText("selectAll()"); });
    edit->addSeparator();
    // Added before the loop below, which covers only the actions already in the menu.
    add(edit, u"settingsAction"_s, u"Settings…"_s, QKeySequence(u"Ctrl+,"_s), m_application.showSettings);
    // The text commands work on the text in the box, whatever it reads as, and the settings open a
    // window of their own: none acts on a number or day a box refused text for.
    for (QAction* action : edit->actions())
        Refusals::letPass(action);
}

void MenuCommands::buildView(QMenuBar* bar)
{
    QMenu* view = bar->addMenu(u"&View"_s);
    view->setObjectName(u"viewMenu"_s);
    m_menus.append(view);
    AppModel& m = m_model;
    // The title is provisional: updateActions sets it from the model at the end of the
    // constructor. The toggle reads the current state at each press, so it follows changes made
    // elsewhere.
    add(view, u"togglePreviewAction"_s, u"Hide Invoice Preview"_s, QKeySequence(u"Ctrl+Alt+P"_s),
        [&m] { ScreenState::of(m).setShowPreview(!ScreenState::of(m).showPreview()); });
}

void MenuCommands::buildGo(QMenuBar* bar)
{
    QMenu* go = bar->addMenu(u"&Go"_s);
    go->setObjectName(u"goMenu"_s);
    m_menus.append(go);
    AppModel& m = m_model;
    // The group is exclusive by default, so checking one screen unchecks the one before. Choosing
    // the item already checked leaves it checked but still triggers it, so enterScreen runs again
    // for the screen shown.
    auto* screens = new QActionGroup(go);
    int position = 1;
    for (Screen screen : Screens::all()) {
        // The first screen gets Ctrl+1, the second Ctrl+2 and so on in the order of
        // Screens::all(), so reordering that list moves the shortcuts. One digit key per screen
        // leaves room for nine.
        QAction* item = add(go, goActionName(screen), Screens::title(screen),
            QKeySequence(u"Ctrl+"_s + QString::number(position++)), [&m, screen, enter = m_application.enterScreen] {
                ScreenState::of(m).setScreen(screen);
                if (enter)
                    enter();
            });
        item->setCheckable(true);
        // Another screen, as the rail's tab chooses it: it acts on nothing a box holds, which is left
        // with the value it kept.
        Refusals::letPass(item);
        screens->addAction(item);
    }
    go->addSeparator();
    add(go, u"recurringAction"_s, u"Recurring Expenses…"_s, {},
        [&m] { ScreenState::of(m).setSheet(Sheet::recurring()); });
    add(go, u"ratesAction"_s, u"Exchange Rates…"_s, {}, [&m] { ScreenState::of(m).setSheet(Sheet::rates()); });
}

void MenuCommands::buildHelp(QMenuBar* bar)
{
    QMenu* help = bar->addMenu(u"&Help"_s);
    help->setObjectName(u"helpMenu"_s);
    m_menus.append(help);
    Refusals::letPass(add(help, u"helpAction"_s, u"Vorra Help"_s, {}, m_application.openHelp));
    help->addSeparator();
    QAction* about = add(help, u"aboutAction"_s, u"About Vorra"_s, {}, m_application.showAbout);
    // On macOS Qt moves an action with this role into the application menu.
    about->setMenuRole(QAction::AboutRole);
    Refusals::letPass(about);
    // A build that doesn't look for updates offers no command for it.
    if (QAction* updates
        = m_application.makeCheckForUpdatesAction ? m_application.makeCheckForUpdatesAction(help) : nullptr) {
        // This action comes ready made, so it is named and registered by hand instead of through
        // add.
        updates->setObjectName(u"checkForUpdatesAction"_s);
        help->addAction(updates);
        m_actions.insert(updates->objectName(), updates);
        m_ordered.append(updates);
    }
}

// Every state is set afresh from the model, so one method serves all the signals connected to it.
// setChecked does not emit triggered, so marking the current screen here does not call setScreen
// again. A disabled action ignores its shortcut too, so read-only books block the keys along with
// the items.
void MenuCommands::updateActions()
{
    m_actions.value(u"togglePreviewAction"_s)
        ->setText(ScreenState::of(m_model).showPreview() ? u"Hide Invoice Preview"_s : u"Show Invoice Preview"_s);
    for (Screen screen : Screens::all())
        m_actions.value(goActionName(screen))->setChecked(ScreenState::of(m_model).screen() == screen);
    // Nothing that adds to or changes the books while they could not be read.
    for (const QString& name : { u"newExpenseAction"_s, u"newInvoiceAction"_s, u"newEstimateAction"_s,
             u"newMileageTripAction"_s, u"newClientAction"_s, u"addReceiptsAction"_s, u"importStatementAction"_s,
             u"exportYearAction"_s, u"recurringAction"_s, u"ratesAction"_s })
        m_actions.value(name)->setEnabled(!OpenBooks::of(m_model).readOnly());
}

QString MenuCommands::goActionName(Screen screen)
{
    // Only the first letter is raised: a raw value "expenses" gives "go", "E", "xpenses" and
    // "Action" joined.
    const QString raw = Screens::rawValue(screen);
    return u"go"_s + raw.left(1).toUpper() + raw.mid(1) + u"Action"_s;
}

QString MenuCommands::helpAddress()
{
    return u"https://vorra.app/help"_s;
}
