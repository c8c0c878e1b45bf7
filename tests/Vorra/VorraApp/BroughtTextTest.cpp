// A text brought into an expense's date, amount and vendor by every way in, in the real window: the
// keys' paste and the box's and the Edit menu's, the middle button, a drop and a screen reader. Each
// is read one way: made one line, what no one sees left out, then judged. A text that brings nothing
// a person can see changes nothing, in the box and in the books.

#include "ShellAppTestSupport.h"

#include "Accessibility/BusStates.h"
#include "AppModel/ExpenseActions.h"
#include "Fields/DayPicker.h"
#include "Vorra/AppModel/ExpenseTestSupport.h"
#include "Vorra/Typing/Typist.h"
#include "VorraApp/MenuCommands.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

#include <functional>

namespace {

// What a way brings: a plain text, or a page's HTML alone (no plain text at all).
struct Brought {
    const char* name;
    QString text;
    QString read; // what a box reads of it, one line of what can be seen: empty for nothing seen
    bool htmlOnly = false;

    QMimeData* mime() const
    {
        auto* data = new QMimeData;
        if (htmlOnly)
            data->setHtml(u"<p>24/11/2026</p>"_s);
        else
            data->setText(text);
        return data;
    }
};

enum class Box { date, amount, vendor };

// How a way puts the text in: over the whole text (the box's is selected first), where the caret or
// the pointer is (at the end), or whole into a box of one value that takes it.
enum class Lands { over, atEnd };

class BroughtTextTest : public DelegateTest {
protected:
    Expense original() const { return expenseOf(u"Saffron Labs"_s, Day(2026, 11, 16), 45'000); }

    void open()
    {
        Library books;
        books.expenses = { original() };
        LibraryStore(libraryPath()).save(books);
        launchAndWait();
        // The keyboard, as a window manager gives it: through the display's server, where there is one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window(), kPatientMs));
        window()->windowHandle()->requestActivate();
        QApplication::setActiveWindow(window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window(), kPatientMs));
        m_model->screenState().setScreen(Screen::expenses);
        m_model->selection().setSelectedExpense(books.expenses.first().id);
        Typist::settle();
    }

    // The expense as it was, shown again, nothing refused.
    void reset()
    {
        if (QWidget* focus = QApplication::focusWidget())
            Typist::leave(focus);
        Expense was = original();
        was.id = stored().id;
        ExpenseActions::update(*m_model, was);
        Typist::settle();
    }

public:
    MainWindow* window() { return m_delegate->window(); }

protected:
    Expense stored() const { return m_model->books().lib().expenses.first(); }

    // The words of the refusal's note that shows, if one does.
    QString note()
    {
        const auto* label = window()->findChild<QLabel*>(u"refusalNote"_s);
        return label && label->isVisible() ? label->text() : QString();
    }

    // The control a person uses (the date field, the amount's and vendor's boxes), on the screen.
    QWidget* control(Box box)
    {
        const QString name = box == Box::date ? u"dayPicker"_s
            : box == Box::amount              ? u"amountField"_s
                                              : u"vendorField"_s;
        for (QWidget* found : window()->findChildren<QWidget*>(name)) {
            if (!found->isVisible())
                continue;
            if (box == Box::amount)
                return found->findChild<QLineEdit*>();
            return found;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(BroughtTextTest, EveryWayInReadsATextOneWay)
{
    open();
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    const auto viaClipboard = [](int key, Qt::KeyboardModifiers modifiers) {
        return [key, modifiers](BroughtTextTest&, QWidget* control, const Brought& brought) {
            QGuiApplication::clipboard()->setMimeData(brought.mime());
            Typist::key(control, key, modifiers);
        };
    };
    const struct {
        const char* name;
        Lands lands;
        std::function<void(BroughtTextTest&, QWidget*, const Brought&)> bring;
    } ways[] = {
        { "Ctrl+V", Lands::over, viaClipboard(Qt::Key_V, Qt::ControlModifier) },
        { "Shift+Insert", Lands::over, viaClipboard(Qt::Key_Insert, Qt::ShiftModifier) },
        { "the box's menu", Lands::over,
            [](BroughtTextTest&, QWidget* control, const Brought& brought) {
                QGuiApplication::clipboard()->setMimeData(brought.mime());
                (void)Typist::pasteFromMenu(control); // a clipboard without text offers no Paste
            } },
        { "the Edit menu's Paste", Lands::over,
            [](BroughtTextTest& t, QWidget*, const Brought& brought) {
                QGuiApplication::clipboard()->setMimeData(brought.mime());
                child<MenuCommands>(t.window(), u"menuCommands"_s)->action(u"pasteAction"_s)->trigger();
                Typist::settle();
            } },
        { "the middle button", Lands::atEnd,
            [](BroughtTextTest&, QWidget* control, const Brought& brought) {
                QGuiApplication::clipboard()->setMimeData(brought.mime(), QClipboard::Selection);
                QWidget* surface = Typist::surface(control);
                QTest::mouseClick(surface, Qt::MiddleButton, {}, QPoint(surface->width() - 3, surface->height() / 2));
                Typist::settle();
            } },
        { "a drop", Lands::atEnd,
            [](BroughtTextTest&, QWidget* control, const Brought& brought) {
                QWidget* surface = Typist::surface(control);
                const QPoint at(surface->width() - 3, surface->height() / 2);
                std::unique_ptr<QMimeData> mime(brought.mime());
                QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, {});
                QApplication::sendEvent(surface, &enter);
                if (!enter.isAccepted())
                    return;
                QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, {});
                QApplication::sendEvent(surface, &move);
                if (!move.isAccepted()) {
                    QDragLeaveEvent leave;
                    QApplication::sendEvent(surface, &leave);
                    return;
                }
                QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, {});
                QApplication::sendEvent(surface, &dropped);
                Typist::settle();
            } },
        { "a screen reader", Lands::over,
            [](BroughtTextTest&, QWidget* control, const Brought& brought) {
                // As the bus's SetTextContents does it: the whole text replaced.
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
                face->editableTextInterface()->replaceText(0, face->textInterface()->characterCount(), brought.text);
                Typist::settle();
            } },
    };
    const Brought texts[] = {
        { "a date", u"24/11/2026"_s, u"24/11/2026"_s },
        { "a date with what no one sees", u"\u200B24/11/2026\u2060"_s, u"24/11/2026"_s },
        { "a zero-width space alone", u"\u200B"_s, {} },
        { "line breaks and what no one sees alone", u"\n\u200B\r\n"_s, {} },
        { "HTML alone", {}, {}, true },
        { "several lines", u"24\n11\n2026"_s, u"24 11 2026"_s },
    };
    for (const Box box : { Box::date, Box::amount, Box::vendor }) {
        for (const auto& way : ways) {
            if (std::string(way.name) == "the middle button" && !selection)
                continue; // only a display with a selection has a middle-button paste
            for (const Brought& brought : texts) {
                if (brought.htmlOnly && std::string(way.name) == "a screen reader")
                    continue; // a screen reader sets text
                const char* boxName = box == Box::date ? "date" : box == Box::amount ? "amount" : "vendor";
                SCOPED_TRACE(std::string(boxName) + ", " + brought.name + " by " + way.name);
                reset();
                QWidget* control = this->control(box);
                ASSERT_NE(control, nullptr);
                const QString before = Typist::shown(Typist::surface(control));
                Typist::clickInto(control);
                if (box != Box::date && way.lands == Lands::over)
                    Typist::selectAll(control);
                way.bring(*this, control, brought);

                const QString& read = brought.read;
                const QString shown = Typist::shown(Typist::surface(control));
                const Expense now = stored();
                if (read.isEmpty()) {
                    EXPECT_EQ(str(shown), str(before));
                    EXPECT_EQ(now.date, Day(2026, 11, 16));
                    EXPECT_EQ(now.amount, 45'000);
                    EXPECT_EQ(str(now.vendor), "Saffron Labs");
                    EXPECT_FALSE(BusStates::isInvalidEntry(control)) << "nothing brought was refused";
                    continue;
                }
                switch (box) {
                case Box::date:
                    // Every one of them reads as 24 Nov 2026, whole.
                    EXPECT_EQ(str(shown), "24 Nov 2026");
                    EXPECT_EQ(now.date, Day(2026, 11, 24));
                    break;
                case Box::amount:
                    // No amount: a paste or a screen reader's text stands refused in the box, a drop or
                    // the middle button is refused whole; the books keep ₹450.00.
                    EXPECT_EQ(str(shown), str(way.lands == Lands::over ? read : before));
                    EXPECT_EQ(BusStates::isInvalidEntry(control), way.lands == Lands::over);
                    EXPECT_EQ(now.amount, 45'000);
                    break;
                case Box::vendor:
                    EXPECT_EQ(str(shown), str(way.lands == Lands::over ? read : before + read));
                    EXPECT_EQ(str(now.vendor), str(shown));
                    break;
                }
            }
        }
    }
}

// Keys typed into the date and not yet left stay as typed when the middle button then brings a date
// the field refuses, wherever on the field it is let go: nothing is written, the field says why it
// refused the text and which day it keeps, and leaving it writes the day the keys make, or keeps the
// day it had where they make none.
TEST_F(BroughtTextTest, AMiddleButtonRefusedLeavesTheKeysTyped)
{
    open();
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "only a display with a selection has a middle-button paste";
    const struct {
        QString keys;
        QString shown;
        Day left; // written as the field is left
    } cases[] = {
        { u"24"_s, u"24 Nov 2026"_s, Day(2026, 11, 24) },
        { u"24/12"_s, u"24/12 2026"_s, Day(2026, 12, 24) },
        { u"31 jun"_s, u"31 jun 2026"_s, Day(2026, 11, 16) },
    };
    for (const auto& c : cases) {
        for (const bool atEnd : { false, true }) {
            SCOPED_TRACE(str(c.keys) + (atEnd ? ", let go at the end" : ", let go over the day"));
            reset();
            QWidget* date = control(Box::date);
            ASSERT_NE(date, nullptr);
            QWidget* surface = Typist::surface(date);
            QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(4, surface->height() / 2));
            Typist::settle();
            Typist::type(date, c.keys);
            ASSERT_EQ(str(Typist::shown(surface)), str(c.shown));
            auto* mime = new QMimeData;
            mime->setText(u"31/6/2026"_s);
            QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Selection);
            const QPoint at(atEnd ? surface->width() - 3 : 4, surface->height() / 2);
            QTest::mouseClick(surface, Qt::MiddleButton, {}, at);
            Typist::settle();
            EXPECT_EQ(str(Typist::shown(surface)), str(c.shown));
            EXPECT_EQ(stored().date, Day(2026, 11, 16)) << "written before the field was left";
            EXPECT_TRUE(date->hasFocus());
            EXPECT_EQ(
                str(note()), str(u"There is no such day: 31/6/2026. Kept "_s + c.left.formatted(u"d MMM yyyy") + u'.'));
            Typist::leave(date);
            EXPECT_EQ(stored().date, c.left);
        }
    }
}
