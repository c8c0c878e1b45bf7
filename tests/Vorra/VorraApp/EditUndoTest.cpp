// Edit › Undo in the real window: Ctrl+Z takes back what the toast offers to undo, so that a person
// who removed a record by a key takes it back by a key, however the removal began, each of several
// made in a row, the last first; a text box's own typing first, while it has any; and the command
// is on only while it can act.

#include "ShellAppTestSupport.h"

#include "Vorra/Typing/Typist.h"

#include "Fixtures/SampleBooks.h"

#include "AppModel/ModelActions.h"
#include "Books/DocMath.h"
#include "Money/MoneyFormat.h"
#include "Views/ToastView.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

TEST_F(DelegateTest, CtrlZTakesBackWhatTheToastOffersAfterATextBoxsTyping)
{
    LibraryStore(libraryPath()).save(Fixtures::demoLibrary(Day::today()));
    launchAndWait();
    MainWindow& window = *m_delegate->window();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
    QAction* undo = child<MenuCommands>(&window, u"menuCommands"_s)->action(u"undoAction"_s);
    const auto expenses = [this] { return m_model->books().lib().expenses.size(); };
    const auto ctrlZ = [&window] {
        Typist::key(
            QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Z, Qt::ControlModifier);
    };

    // Ctrl+2 puts the keyboard on the list of expenses; Delete deletes the expense chosen there.
    m_model->screenState().setExpenseFilter(ExpenseFilter::all);
    m_model->selection().setSelectedExpense(m_model->books().lib().expenses.first().id);
    Typist::key(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_2, Qt::ControlModifier);
    auto* list = child<QWidget>(&window, u"expenseRows"_s);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, kPatientMs));
    EXPECT_FALSE(undo->isEnabled());
    const qsizetype all = expenses();
    Typist::key(list, Qt::Key_Delete);
    ASSERT_EQ(expenses(), all - 1);
    EXPECT_TRUE(undo->isEnabled());
    ctrlZ();
    EXPECT_EQ(expenses(), all);
    EXPECT_FALSE(undo->isEnabled()); // the toast went with its Undo

    // Deleted again, then a vendor typed into: the typing is undone first, then the delete.
    list->setFocus(Qt::TabFocusReason);
    Typist::key(list, Qt::Key_Delete);
    ASSERT_EQ(expenses(), all - 1);
    // The editor shown, not the spare one the screen makes, hidden, once it has been still a moment.
    auto* vendor = child<QLineEdit>(child<QWidget>(&window, u"expenseEditor"_s), u"vendorField"_s);
    ASSERT_NE(vendor, nullptr);
    const QString was = vendor->text();
    Typist::clickInto(vendor);
    Typist::type(vendor, u"Zed"_s);
    ASSERT_NE(vendor->text(), was);
    ctrlZ();
    EXPECT_EQ(vendor->text(), was);
    EXPECT_EQ(expenses(), all - 1);
    EXPECT_TRUE(undo->isEnabled());
    ctrlZ();
    EXPECT_EQ(expenses(), all);
    EXPECT_FALSE(undo->isEnabled());
}

namespace {

// The window's Edit › Undo, and Ctrl+Z pressed where the keyboard is.
struct UndoByKey {
    explicit UndoByKey(MainWindow& shown)
        : window(shown)
        , undo(child<MenuCommands>(&shown, u"menuCommands"_s)->action(u"undoAction"_s))
    {
    }

    void press() const
    {
        Typist::key(
            QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Z, Qt::ControlModifier);
    }

    MainWindow& window;
    QAction* undo;
};

// Opens a menu button's menu by Space, the keyboard on the button, and chooses the item by Down and
// Return once the menu is on the screen.
void chooseByKeys(QAbstractButton* button, const QString& item)
{
    bool chosen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !Typist::onScreen(menu))
            return;
        poll.stop();
        for (int step = 0; step < menu->actions().size() && !chosen; ++step) {
            QTest::keyClick(menu, Qt::Key_Down);
            if (menu->activeAction() && menu->activeAction()->text() == item) {
                QTest::keyClick(menu, Qt::Key_Return);
                chosen = true;
            }
        }
    });
    poll.start();
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    (void)QTest::qWaitFor([&] { return chosen && !QApplication::activePopupWidget(); }, kPatientMs);
    poll.stop();
    Typist::settle();
}

} // namespace

TEST_F(DelegateTest, CtrlZTakesBackEachOfTwoDeletesInARowAndADeleteClicked)
{
    LibraryStore(libraryPath()).save(Fixtures::demoLibrary(Day::today()));
    launchAndWait();
    MainWindow& window = *m_delegate->window();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
    const UndoByKey ctrlZ(window);
    const auto expenses = [this] { return m_model->books().lib().expenses.size(); };
    const Library before = m_model->books().lib();
    const qsizetype all = expenses();

    m_model->screenState().setExpenseFilter(ExpenseFilter::all);
    m_model->selection().setSelectedExpense(before.expenses.first().id);
    Typist::key(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_2, Qt::ControlModifier);
    auto* list = child<QWidget>(&window, u"expenseRows"_s);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, kPatientMs));

    // Delete, Delete, as a doubled key makes it: both come back, the last first.
    Typist::key(list, Qt::Key_Delete);
    Typist::key(list, Qt::Key_Delete);
    ASSERT_EQ(expenses(), all - 2);
    for (const qsizetype left : { all - 1, all }) {
        EXPECT_TRUE(ctrlZ.undo->isEnabled());
        ctrlZ.press();
        EXPECT_EQ(expenses(), left);
    }
    EXPECT_TRUE(m_model->books().lib() == before);
    EXPECT_FALSE(ctrlZ.undo->isEnabled());
    ctrlZ.press();
    EXPECT_TRUE(m_model->books().lib() == before);

    // "Delete Expense" clicked with the pointer, which takes the keyboard with it.
    auto* button = child<QAbstractButton>(child<QWidget>(&window, u"expenseEditor"_s), u"deleteExpense"_s);
    ASSERT_NE(button, nullptr);
    const QUuid clicked = *m_model->selection().selectedExpense();
    QTest::mouseClick(button, Qt::LeftButton);
    Typist::settle();
    ASSERT_FALSE(m_model->books().lib().expense(clicked));
    EXPECT_TRUE(ctrlZ.undo->isEnabled());
    ctrlZ.press();
    EXPECT_TRUE(m_model->books().lib() == before);
    EXPECT_EQ(m_model->selection().selectedExpense(), clicked);
}

TEST_F(DelegateTest, ADraftDeletedByKeysIsNamedToAScreenReaderAndComesBackByCtrlZ)
{
    Library books = Fixtures::demoLibrary(Day::today());
    LibraryStore(libraryPath()).save(books);
    launchAndWait();
    MainWindow& window = *m_delegate->window();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
    const UndoByKey ctrlZ(window);
    const Library before = m_model->books().lib();
    const auto draft = std::find_if(before.documents.begin(), before.documents.end(),
        [](const Document& document) { return document.state == DocState::draft; });
    ASSERT_NE(draft, before.documents.end());

    m_model->screenState().setDocKind(draft->kind);
    m_model->screenState().setDocFilter(DocFilter::all);
    m_model->selection().setSelectedDoc(draft->id);
    m_model->screenState().setScreen(Screen::invoices);
    Typist::settle();
    auto* more = child<QAbstractButton>(child<QWidget>(&window, u"docHeader"_s), u"moreActions"_s);
    ASSERT_NE(more, nullptr);
    chooseByKeys(more, u"Delete Draft"_s);
    ASSERT_FALSE(m_model->books().lib().document(draft->id));

    // The toast shows the words it always has; what it removed is in what a screen reader hears.
    auto* toast = child<ToastView>(&window, u"toast"_s);
    EXPECT_EQ(toast->text(), u"Draft deleted"_s);
    const QString heard = QAccessible::queryAccessibleInterface(toast)->text(QAccessible::Name);
    const QString party = ModelActions::partyName(before, *draft);
    EXPECT_TRUE(heard.startsWith(u"Draft deleted: "_s + title(draft->kind).toLower())) << heard.toStdString();
    EXPECT_TRUE(!party.isEmpty() && heard.contains(party)) << heard.toStdString();
    EXPECT_TRUE(heard.contains(MoneyFormat::string(DocMath::total(*draft), Currency::of(draft->currency))))
        << heard.toStdString();

    EXPECT_TRUE(ctrlZ.undo->isEnabled());
    ctrlZ.press();
    EXPECT_TRUE(m_model->books().lib() == before);
    EXPECT_EQ(m_model->selection().selectedDoc(), draft->id);
}
