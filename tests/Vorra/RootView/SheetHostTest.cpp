#include "ShellTestSupport.h"

#include "AppModel/Selection.h"
#include "RootView/SheetHost.h"
#include "RootView/StandardViews.h"
#include "Vorra/Sheets/SheetBooks.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {
// A sheet of the tests' own, telling which record it was made for.
class RecordSheet : public QDialog {
public:
    RecordSheet(const QUuid& id, QWidget* parent)
        : QDialog(parent)
        , record(id)
    {
    }
    QUuid record;
};

// The program's sheets, but the tests' own for a payment when asked.
class RecordViews : public StandardViews {
public:
    QDialog* sheet(const Sheet& sheet, AppModel& model, QWidget* parent) const override
    {
        if (sheet.kind == Sheet::Kind::payment)
            return new RecordSheet(sheet.record, parent);
        return StandardViews::sheet(sheet, model, parent);
    }
};

class SheetHostTest : public ShellTest {
protected:
    QDialog* open(const Sheet& sheet)
    {
        m_model->screenState().setSheet(sheet);
        return open();
    }
    // The sheet open now, if any.
    QDialog* open()
    {
        settle();
        return child<SheetHost>(&root(), u"sheetHost"_s)->dialog();
    }

    std::unique_ptr<const ViewFactory> views() const override
    {
        if (recordSheets)
            return std::make_unique<RecordViews>();
        return ShellTest::views();
    }
    bool recordSheets = false;
};
} // namespace

TEST_F(SheetHostTest, EveryKindOpensAWindowModalDialogAndClosingClearsTheSheet)
{
    root();
    settle();
    const QUuid id = QUuid::createUuid();
    // Every kind the program declares, each about the record where it is about one.
    for (const Sheet::Kind kind : SheetKinds::all()) {
        const Sheet sheet { kind, SheetKinds::aboutARecord(kind) ? id : QUuid() };
        QDialog* dialog = open(sheet);
        ASSERT_NE(dialog, nullptr) << qPrintable(sheet.id());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog->parentWidget()->window(), root().window());
        // Escape closes without acting, and the model's sheet goes with it.
        QPointer<QDialog> closing = dialog;
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_EQ(m_model->screenState().sheet(), std::nullopt) << qPrintable(sheet.id());
        EXPECT_EQ(child<SheetHost>(&root(), u"sheetHost"_s)->dialog(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, kPatientMs)); // deleted on close
    }
}

TEST_F(SheetHostTest, TheFactoryMakesTheSheetsAndANewSheetReplacesTheOld)
{
    recordSheets = true;
    root();
    settle();
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    auto* dialog = dynamic_cast<RecordSheet*>(open(Sheet::payment(first)));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->record, first);

    // The same sheet again keeps the dialog; another one replaces it with a fresh one.
    EXPECT_EQ(open(Sheet::payment(first)), dialog);
    QPointer<QDialog> old = dialog;
    const QPointer<RecordSheet> replaced = dynamic_cast<RecordSheet*>(open(Sheet::payment(second)));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->record, second);
    EXPECT_EQ(m_model->screenState().sheet(), Sheet::payment(second));
    ASSERT_TRUE(QTest::qWaitFor([&] { return old.isNull(); }, kPatientMs));

    // Setting no sheet closes it.
    m_model->screenState().setSheet(std::nullopt);
    EXPECT_EQ(child<SheetHost>(&root(), u"sheetHost"_s)->dialog(), nullptr);
    EXPECT_TRUE(replaced.isNull() || !replaced->isVisible());
}

TEST_F(SheetHostTest, ASheetSetBeforeTheWindowOpensOnceItShows)
{
    m_model->screenState().setSheet(Sheet::onboarding());
    root();
    settle();
    ASSERT_NE(child<SheetHost>(&root(), u"sheetHost"_s)->dialog(), nullptr);
    EXPECT_TRUE(child<SheetHost>(&root(), u"sheetHost"_s)->dialog()->isVisible());
}

// A sheet closed by its key or its button gives the window the keyboard back, with the focus where it
// was, also when the desktop leaves the keyboard to no window as the sheet goes.
TEST_F(SheetHostTest, TheWindowHasTheKeyboardBackAsASheetGoes)
{
    QWidget& window = root();
    settle();
    QWidget* focus = nullptr;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!focus && button->isVisible() && (button->focusPolicy() & Qt::TabFocus))
            focus = button;
    }
    ASSERT_NE(focus, nullptr);
    for (const bool byButton : { false, true }) {
        SCOPED_TRACE(byButton ? "closed by its button" : "closed by Escape");
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
        focus->setFocus(Qt::TabFocusReason);
        QDialog* sheet = open(Sheet::recurring());
        ASSERT_NE(sheet, nullptr);
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet, kPatientMs));
        if (byButton)
            QTest::mouseClick(child<QAbstractButton>(sheet, u"primary"_s), Qt::LeftButton);
        else
            QTest::keyClick(sheet, Qt::Key_Escape);
        // The desktop gives the keyboard to no window.
        QApplication::setActiveWindow(nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, kPatientMs));
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}

// What had the keyboard as a sheet opened, or the control the sheet was opened from, gone with what
// the sheet did (a payment that settles the invoice takes its own button away, a credit note drafted
// replaces the invoice's pane with the note's), leaves the keyboard to the record the sheet acted on
// or made, on its row in the screen's list, where it had gone to the rail or to the invoice's next
// button. A screen reader presses the opener where the keyboard is not: left on the rail, the
// keyboard still goes to the record.
TEST_F(SheetHostTest, TheKeyboardGoesToTheRecordWhereWhatHadItWentWithTheSheet)
{
    m_model->screenState().setScreen(Screen::invoices);
    const struct {
        const char* sheet;
        Sheet::Kind kind;
        const char* opener; // the button the sheet opens from
        const char* item; // the item of the opener's menu that opens it, if any
        const char* choice; // the sheet's choice pressed before its primary button, if any
    } cases[] = {
        { "Record, which settles the invoice", Sheet::Kind::payment, "Record Payment", nullptr, nullptr },
        { "Draft Credit Note", Sheet::Kind::creditNote, "More actions", "Credit Note", "everyLineMode" },
    };
    // How the opener is pressed: by the keyboard on it, or with the keyboard left on the rail through
    // the screen reader or with the pointer (the menu's button takes no keyboard from a click).
    enum class Way { keyboard, screenReader, pointer };
    const struct {
        Way way;
        const char* name;
    } ways[] = {
        { Way::keyboard, "the keyboard on the opener" },
        { Way::screenReader, "pressed through the screen reader, the keyboard on the rail" },
        { Way::pointer, "clicked, the keyboard on the rail" },
    };
    const auto press = [](QObject* control, Way way) {
        if (way == Way::screenReader) {
            QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        } else if (auto* menu = qobject_cast<QMenu*>(control->parent()); menu && way == Way::pointer) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(static_cast<QAction*>(control)).center());
        } else if (auto* item = qobject_cast<QAction*>(control)) {
            item->trigger();
        } else {
            QTest::mouseClick(static_cast<QWidget*>(control), Qt::LeftButton);
        }
    };
    QWidget& window = root();
    for (const auto& w : ways) {
        // Books of their own for each way: the payment settles the invoice, the note credits it.
        Library books = SheetBooks::indian();
        const QUuid invoice = SheetBooks::addInvoice(books, 10'000'00, u"INV-24-25/003"_s).id;
        m_model->books().setLib(books);
        for (const auto& c : cases) {
            SCOPED_TRACE(w.name);
            SCOPED_TRACE(c.sheet);
            // The invoice chosen in the invoices' list (a credit note drafted shows the notes' list).
            m_model->screenState().setDocKind(DocKind::invoice);
            Selection::of(*m_model).setSelectedDoc(invoice);
            QAbstractButton* opener = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
                        const QString name
                            = button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
                        if (button->isVisible() && name == QString::fromUtf8(c.opener))
                            opener = button;
                    }
                    return opener != nullptr;
                },
                kPatientMs));
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
            QDialog* sheet = nullptr;
            if (w.way == Way::keyboard) {
                opener->setFocus(Qt::TabFocusReason);
                sheet = open(Sheet { c.kind, invoice });
            } else {
                QWidget* railTab = nullptr;
                for (QWidget* stop : child<QWidget>(&window, u"rail"_s)->findChildren<QWidget*>()) {
                    if (!railTab && stop->isVisible() && (stop->focusPolicy() & Qt::TabFocus))
                        railTab = stop;
                }
                ASSERT_NE(railTab, nullptr);
                railTab->setFocus(Qt::TabFocusReason);
                // The menu runs a loop of its own as it opens: its item is pressed from within it.
                QTimer chooser;
                bool chosen = false;
                if (c.item) {
                    QObject::connect(&chooser, &QTimer::timeout, [&] {
                        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                        for (QAction* item : menu && !chosen ? menu->actions() : QList<QAction*>()) {
                            if (!chosen && item->text().startsWith(QString::fromUtf8(c.item))) {
                                chosen = true;
                                press(item, w.way);
                            }
                        }
                    });
                    chooser.start(20);
                }
                press(opener, w.way);
                ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = open()) != nullptr; }, kPatientMs));
                EXPECT_EQ(chosen, c.item != nullptr);
                if (w.way == Way::screenReader) {
                    EXPECT_EQ(window.focusWidget(), railTab)
                        << "the press through the screen reader moved the keyboard";
                }
            }
            ASSERT_NE(sheet, nullptr);
            sheet->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet, kPatientMs));
            if (c.choice)
                child<QAbstractButton>(sheet, QString::fromUtf8(c.choice))->click();
            child<QAbstractButton>(sheet, u"primary"_s)->click();
            QApplication::setActiveWindow(nullptr); // the desktop gives the keyboard to no window
            auto* list = child<QAbstractItemView>(&window, u"docRows"_s);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }, kPatientMs))
                << "the keyboard is on "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
            const std::optional<Document> record
                = m_model->books().lib().document(Selection::of(*m_model).selectedDoc());
            ASSERT_TRUE(record.has_value());
            EXPECT_EQ(record->kind, c.kind == Sheet::Kind::payment ? DocKind::invoice : DocKind::creditNote);
        }
    }
}
