// Edit › Undo in the real window: Ctrl+Z takes back what the toast offers to undo, so that a person
// who removed a record by a key takes it back by a key, however the removal began, each of several
// made in a row, the last first, whatever arrives meanwhile; a text box's own typing first, while it
// has any; and the command is on only while it can act.

#include "ShellAppTestSupport.h"

#include "Vorra/AppModel/ExpenseTestSupport.h"
#include "Vorra/Typing/Typist.h"
#include "VorraCore/Receipts/ReceiptPictures.h"

#include "Fixtures/SampleBooks.h"

#include "AppModel/ModelActions.h"
#include "AppModel/Sheet.h"
#include "Books/DocMath.h"
#include "Fields/SearchField.h"
#include "Money/MoneyFormat.h"
#include "Pieces/LinkButton.h"
#include "Views/ToastView.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

// The demo books open in the main window, which has the keyboard.
class EditUndoTest : public DelegateTest {
protected:
    void openDemoBooks()
    {
        LibraryStore(libraryPath()).save(Fixtures::demoLibrary(Day::today()));
        launchAndWait();
        QApplication::setActiveWindow(m_delegate->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_delegate->window(), kPatientMs));
    }

    // The list of expenses with the expense chosen, given the keyboard by Ctrl+2 as a person gives it.
    QWidget* expenseListWithKeyboard(const QUuid& chosen)
    {
        MainWindow& window = *m_delegate->window();
        m_model->screenState().setExpenseFilter(ExpenseFilter::all);
        m_model->selection().setSelectedExpense(chosen);
        Typist::key(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_2, Qt::ControlModifier);
        auto* list = child<QWidget>(&window, u"expenseRows"_s);
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, kPatientMs));
        return list;
    }
};

} // namespace

TEST_F(EditUndoTest, CtrlZTakesBackWhatTheToastOffersAfterATextBoxsTyping)
{
    openDemoBooks();
    MainWindow& window = *m_delegate->window();
    QAction* undo = child<MenuCommands>(&window, u"menuCommands"_s)->action(u"undoAction"_s);
    const auto expenses = [this] { return m_model->books().lib().expenses.size(); };
    const auto ctrlZ = [&window] {
        Typist::key(
            QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Z, Qt::ControlModifier);
    };

    // Ctrl+2 puts the keyboard on the list of expenses; Delete deletes the expense chosen there.
    QWidget* list = expenseListWithKeyboard(m_model->books().lib().expenses.first().id);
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

TEST_F(EditUndoTest, CtrlZTakesBackEachOfTwoDeletesInARowAndADeleteClicked)
{
    openDemoBooks();
    MainWindow& window = *m_delegate->window();
    const UndoByKey ctrlZ(window);
    const auto expenses = [this] { return m_model->books().lib().expenses.size(); };
    const Library before = m_model->books().lib();
    const qsizetype all = expenses();
    QWidget* list = expenseListWithKeyboard(before.expenses.first().id);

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

TEST_F(EditUndoTest, ADraftDeletedByKeysIsNamedToAScreenReaderAndComesBackByCtrlZ)
{
    openDemoBooks();
    MainWindow& window = *m_delegate->window();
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

// A receipt handed to the running program by a later launch just after a delete by key: Ctrl+Z at
// 2.5 s still takes the delete back, and the toast then tells what arrived.
TEST_F(EditUndoTest, CtrlZTakesBackADeleteWhateverArrivesMeanwhile)
{
    openDemoBooks();
    MainWindow& window = *m_delegate->window();
    const UndoByKey ctrlZ(window);
    const qsizetype all = m_model->books().lib().expenses.size();
    const QUuid deleted = m_model->books().lib().expenses.first().id;
    QWidget* list = expenseListWithKeyboard(deleted);
    const QString receipt
        = writeFile(tempPath(u"Lotus.pdf"_s), ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 500));

    Typist::key(list, Qt::Key_Delete);
    ASSERT_FALSE(m_model->books().lib().expense(deleted));
    m_delegate->openFiles({ receipt });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_delegate->isFilingFiles(); }, kPatientMs));
    ASSERT_EQ(m_model->books().lib().expenses.size(), all);
    m_scheduler->advance(2500);
    auto* toast = child<ToastView>(&window, u"toast"_s);
    EXPECT_TRUE(toast->text().startsWith(u"Deleted "_s)) << toast->text().toStdString();
    EXPECT_TRUE(ctrlZ.undo->isEnabled());
    ctrlZ.press();
    EXPECT_TRUE(m_model->books().lib().expense(deleted));
    EXPECT_EQ(m_model->books().lib().expenses.size(), all + 1);
    EXPECT_EQ(toast->text(), u"Read Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(toast)->text(QAccessible::Name).startsWith(toast->text()));
    EXPECT_FALSE(ctrlZ.undo->isEnabled());
}

// An expense deleted by key, then another, and the first one's receipt handed to the running program:
// its message names that expense with an Undo of its own, and neither its words nor what a screen
// reader hears say Ctrl+Z, which brings back the second; the message's Undo brings back the first,
// with its receipt, and Ctrl+Z then the second.
TEST_F(EditUndoTest, AMessageOfWhatCameInBringsBackTheExpenseItNames)
{
    openDemoBooks();
    MainWindow& window = *m_delegate->window();
    const UndoByKey ctrlZ(window);
    const QByteArray bytes = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 500);
    m_delegate->openFiles({ writeFile(tempPath(u"Lotus.pdf"_s), bytes) });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_delegate->isFilingFiles(); }, kPatientMs));
    m_scheduler->advance(Toast::kHideAfterWithActionMs);
    const Expense lotus = m_model->books().lib().expenses.last();
    ASSERT_EQ(lotus.attachments.size(), 1);
    const qsizetype all = m_model->books().lib().expenses.size();

    QWidget* list = expenseListWithKeyboard(lotus.id);
    Typist::key(list, Qt::Key_Delete);
    const QUuid second = *m_model->selection().selectedExpense();
    Typist::key(list, Qt::Key_Delete);
    ASSERT_EQ(m_model->books().lib().expenses.size(), all - 2);
    m_delegate->openFiles({ writeFile(tempPath(u"Lotus again.pdf"_s), bytes) });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_delegate->isFilingFiles(); }, kPatientMs));
    m_scheduler->advance(Toast::kHideAfterWithActionMs);

    auto* toast = child<ToastView>(&window, u"toast"_s);
    EXPECT_EQ(toast->text(), u"Already filed in the expense just deleted: Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(toast)->text(QAccessible::Name).contains(u"Ctrl+Z"_s));
    EXPECT_FALSE(Toast::spoken(*m_model->toast().current()).contains(u"Ctrl+Z"_s));
    QTest::mouseClick(child<QAbstractButton>(toast, u"toast.action"_s), Qt::LeftButton);
    EXPECT_TRUE(m_model->books().lib().expense(lotus.id));
    EXPECT_FALSE(m_model->books().lib().expense(second));
    EXPECT_TRUE(QFile::exists(*m_model->books().store().url(lotus.attachments.first())));
    ctrlZ.press();
    EXPECT_TRUE(m_model->books().lib().expense(second));
    EXPECT_EQ(m_model->books().lib().expenses.size(), all);
    EXPECT_FALSE(ctrlZ.undo->isEnabled());
}

namespace {

// Where the keyboard is while a message offers an Undo.
enum class KeyboardAt { list, searchWithTyping, searchWithoutTyping, dateBeingTyped, sheet };

// The message: a delete's own, or that of a receipt handed over which the expense just deleted holds.
enum class UndoMessage { deleted, filedInDeleted };

} // namespace

// A message names Ctrl+Z, in its words and in what a screen reader hears, only while Ctrl+Z pressed
// where the keyboard is takes back its Undo. In a search box with typing, Ctrl+Z takes the typing back
// and the message names Ctrl+Z again once there is none; in a sheet, Ctrl+Z does nothing to the books,
// and the message names it again once the sheet has closed. A date's typed keys are ended by Ctrl+Z
// as by every shortcut, the day they make kept, and the delete is taken back.
TEST_F(EditUndoTest, AMessageNamesCtrlZOnlyWhileCtrlZWhereTheKeyboardIsTakesItsUndoBack)
{
    const Typist::WindowManager windowManager;
    const QByteArray receipt = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 500);
    const QString slip = u"Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s;
    const struct {
        KeyboardAt place;
        const char* where;
        bool named; // whether Ctrl+Z there takes the delete back
    } places[] = {
        { KeyboardAt::list, "the list", true },
        { KeyboardAt::searchWithTyping, "the search box with typing", false },
        { KeyboardAt::searchWithoutTyping, "the search box without typing", true },
        { KeyboardAt::dateBeingTyped, "a date being typed", true },
        { KeyboardAt::sheet, "a sheet", false },
    };
    for (const UndoMessage told : { UndoMessage::deleted, UndoMessage::filedInDeleted }) {
        for (const auto& at : places) {
            SCOPED_TRACE(std::string(told == UndoMessage::deleted ? "deleted, " : "filed in the deleted, ") + at.where);
            makeDelegate();
            openDemoBooks();
            MainWindow& window = *m_delegate->window();
            const UndoByKey ctrlZ(window);
            if (told == UndoMessage::filedInDeleted) {
                m_delegate->openFiles({ writeFile(tempPath(u"Lotus.pdf"_s), receipt) });
                ASSERT_TRUE(QTest::qWaitFor([this] { return !m_delegate->isFilingFiles(); }, kPatientMs));
                m_scheduler->advance(Toast::kHideAfterWithActionMs);
            }
            const Library before = m_model->books().lib();
            const Expense deleted = told == UndoMessage::deleted ? before.expenses.first() : before.expenses.last();
            Typist::key(expenseListWithKeyboard(deleted.id), Qt::Key_Delete);
            ASSERT_FALSE(m_model->books().lib().expense(deleted.id));
            const Library afterDelete = m_model->books().lib();
            const QUuid neighbour = *m_model->selection().selectedExpense();

            auto* search = child<SearchField>(&window, u"expenseSearch"_s)->lineEdit();
            auto* date = child<QDateTimeEdit>(child<QWidget>(&window, u"expenseEditor"_s), u"dayPicker"_s);
            switch (at.place) {
            case KeyboardAt::list:
                break;
            case KeyboardAt::searchWithTyping:
                Typist::clickInto(search);
                Typist::type(search, u"zq"_s);
                break;
            case KeyboardAt::searchWithoutTyping:
                Typist::clickInto(search);
                break;
            case KeyboardAt::dateBeingTyped: {
                QWidget* day = date->findChild<QLineEdit*>();
                QTest::mouseClick(day, Qt::LeftButton, {}, QPoint(4, day->height() / 2));
                Typist::settle();
                Typist::type(date, u"2"_s);
                break;
            }
            case KeyboardAt::sheet:
                m_model->screenState().setSheet(Sheet::rates());
                Typist::settle();
                ASSERT_TRUE(QTest::qWaitFor(
                    [] { return QApplication::focusWidget() && QApplication::focusWidget()->window()->isModal(); },
                    kPatientMs));
                break;
            }
            if (told == UndoMessage::filedInDeleted) {
                m_delegate->openFiles({ writeFile(tempPath(u"Lotus again.pdf"_s), receipt) });
                ASSERT_TRUE(QTest::qWaitFor([this] { return !m_delegate->isFilingFiles(); }, kPatientMs));
                m_scheduler->advance(Toast::kHideAfterWithActionMs);
            }

            // The words shown, and what a screen reader hears, name Ctrl+Z only where it takes the
            // delete back; the message's own Undo is on offer either way.
            auto* toast = child<ToastView>(&window, u"toast"_s);
            const auto expectTold = [&](bool named) {
                const QString words = told == UndoMessage::deleted
                    ? u"Deleted "_s + deleted.vendor
                    : u"Already filed in the expense just deleted: "_s + slip;
                const QString ctrlZSaid
                    = told == UndoMessage::deleted ? u". Press Ctrl+Z to undo."_s : u". Ctrl+Z brings it back"_s;
                const QString shown = told == UndoMessage::filedInDeleted && named ? words + ctrlZSaid : words;
                EXPECT_EQ(toast->text().toStdString(), shown.toStdString());
                ASSERT_TRUE(m_model->toast().current());
                EXPECT_EQ(Toast::spoken(*m_model->toast().current()).toStdString(),
                    (named ? words + ctrlZSaid : words).toStdString());
                EXPECT_TRUE(toast->actionButton()->isVisible());
            };
            expectTold(at.named);

            ctrlZ.press();
            if (!at.named) {
                // Ctrl+Z took the typing back, or did nothing in the sheet; nothing changed in the
                // books. Without typing, or back in the window, the message names Ctrl+Z again.
                EXPECT_TRUE(m_model->books().lib() == afterDelete);
                if (at.place == KeyboardAt::sheet) {
                    Typist::key(QApplication::focusWidget(), Qt::Key_Escape);
                    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.isActiveWindow(); }, kPatientMs));
                } else {
                    EXPECT_EQ(search->text(), QString());
                }
                expectTold(true);
                ctrlZ.press();
            }
            // The delete is taken back, and nothing else but the day typed, which is kept.
            Library expected = before;
            if (at.place == KeyboardAt::dateBeingTyped) {
                Expense& typedIn = *std::find_if(expected.expenses.begin(), expected.expenses.end(),
                    [&neighbour](const Expense& expense) { return expense.id == neighbour; });
                typedIn.date = Day(typedIn.date.y, typedIn.date.m, 2);
            }
            EXPECT_TRUE(m_model->books().lib() == expected);
            EXPECT_FALSE(ctrlZ.undo->isEnabled());
        }
    }
}
