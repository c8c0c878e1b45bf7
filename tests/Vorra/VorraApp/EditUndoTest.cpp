// Edit › Undo in the real window: Ctrl+Z takes back what the toast offers to undo, so that a person
// who removed a record by a key takes it back by a key; a text box's own typing first, while it has
// any; and the command is on only while it can act.

#include "ShellAppTestSupport.h"

#include "Vorra/Typing/Typist.h"

#include "Fixtures/SampleBooks.h"

#include <QAction>
#include <QLineEdit>

TEST_F(DelegateTest, CtrlZTakesBackWhatTheToastOffersAfterATextBoxsTyping)
{
    LibraryStore(libraryPath()).save(Fixtures::demoLibrary(Day::today()));
    launchAndWait();
    MainWindow& window = *m_delegate->window();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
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
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, 5000));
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
