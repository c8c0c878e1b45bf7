// An expense's date in the real window, as a person steps it, pastes into it and leaves it holding
// a date that is no day: what the books hold afterwards, and when they took it.

#include "ShellAppTestSupport.h"

#include "Fields/DayPicker.h"
#include "Presses/Refusals.h"
#include "Vorra/AppModel/ExpenseTestSupport.h"
#include "Vorra/Typing/Typist.h"
#include "VorraApp/MenuCommands.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextCharFormat>

#include <functional>

namespace {

class DateInWindowTest : public DelegateTest {
protected:
    // Books of one expense of 16 Nov 2026, open in the editor of a fresh run of the program, the
    // keyboard on its date's day.
    DayPicker* openExpense()
    {
        makeDelegate();
        m_written.clear();
        Library books;
        books.expenses = { expenseOf(u"Café"_s, Day(2026, 11, 16), 45000) };
        LibraryStore(libraryPath()).save(books);
        launchAndWait();
        MainWindow& window = *m_delegate->window();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
        m_model->screenState().setScreen(Screen::expenses);
        m_model->selection().setSelectedExpense(books.expenses.first().id);
        DayPicker* date = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                date = window.findChild<DayPicker*>(u"dayPicker"_s);
                return date && date->isVisible() && date->text() == u"16 Nov 2026"_s;
            },
            kPatientMs));
        QObject::connect(&m_model->books(), &OpenBooks::libChanged, date, [this] {
            const Day now = stored();
            if (now != (m_written.isEmpty() ? Day(2026, 11, 16) : m_written.last()))
                m_written.append(now);
        });
        // A click on the day, as a person puts the keyboard there.
        QWidget* box = date->findChild<QLineEdit*>();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        Typist::settle();
        EXPECT_TRUE(date->hasFocus());
        return date;
    }

public:
    MainWindow& window() { return *m_delegate->window(); }
    Day stored() const { return m_model->books().lib().expenses.first().date; }
    QString note() const
    {
        const auto* label = m_delegate->window()->findChild<QLabel*>(u"refusalNote"_s);
        return label && label->isVisible() ? label->text() : QString();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Typist::key(QApplication::focusWidget() ? QApplication::focusWidget() : &window(), key, modifiers);
    }

protected:
    // Every day the books took for the expense, in turn.
    QList<Day> m_written;
};

} // namespace

// Up three times writes nothing: Escape puts back the day the field had, and Tab writes the day
// stepped to, once.
TEST_F(DateInWindowTest, StepsAreWrittenOnceWhenTheDateIsLeft)
{
    for (const bool escape : { true, false }) {
        SCOPED_TRACE(escape ? "then Escape" : "then Tab");
        DayPicker* date = openExpense();
        for (int step = 0; step < 3; ++step)
            press(Qt::Key_Up);
        EXPECT_EQ(date->text(), u"19 Nov 2026"_s);
        EXPECT_EQ(m_written, QList<Day> {}) << "a step was written";
        press(escape ? Qt::Key_Escape : Qt::Key_Tab);
        EXPECT_EQ(m_written, escape ? QList<Day> {} : QList<Day> { Day(2026, 11, 19) });
        EXPECT_EQ(stored(), escape ? Day(2026, 11, 16) : Day(2026, 11, 19));
        EXPECT_EQ(date->text(), escape ? u"16 Nov 2026"_s : u"19 Nov 2026"_s);
    }
}

namespace {

// What an input method sends where the keyboard's focus object is, as it composes `composed` a
// character at a time and then commits `committed` in its place.
void composeAndCommit(const QString& composed, const QString& committed)
{
    const auto send = [](QInputMethodEvent& event) {
        QObject* to = QGuiApplication::focusObject();
        ASSERT_NE(to, nullptr);
        QApplication::sendEvent(to, &event);
        Typist::settle();
    };
    for (qsizetype length = 1; length <= composed.size(); ++length) {
        const QList<QInputMethodEvent::Attribute> composing {
            { QInputMethodEvent::TextFormat, 0, int(length), QTextCharFormat() },
            { QInputMethodEvent::Cursor, int(length), 1, QVariant() },
        };
        QInputMethodEvent composition(composed.left(length), composing);
        send(composition);
    }
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    send(commit);
    QInputMethodEvent done;
    send(done);
}

} // namespace

// In the middle of a date being typed, only a key that moves or commits ends the typing: a key
// whose text is only what no one sees, or one that brings no text at all (a media key, a key of an
// input method's keyboard, Insert, Pause), changes nothing and ends nothing, and what an input method
// commits is typed as a key is. «1», that key, «5/11» and Return write 15 Nov 2026, once.
TEST_F(DateInWindowTest, OnlyAKeyThatMovesOrCommitsEndsTheTyping)
{
    const auto key = [](Qt::Key code, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [=] { QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), code, text, modifiers); };
    };
    const struct {
        const char* name;
        std::function<void()> between;
        QString then;
    } ways[] = {
        { "a zero-width space", key(Qt::Key_unknown, u"\u200B"_s), u"5/11"_s },
        // As Persian keyboards give it.
        { "Shift+Space, a non-joiner", key(Qt::Key_Space, u"\u200C"_s, Qt::ShiftModifier), u"5/11"_s },
        { "a control above the keys' own", key(Qt::Key_unknown, u"\u0080"_s), u"5/11"_s },
        // As the desktop hands on a key of U+FEFF: no text, and no code of its own.
        { "a key of no text", key(Qt::Key(0), QString()), u"5/11"_s },
        { "Volume Up", key(Qt::Key_VolumeUp, QString()), u"5/11"_s },
        { "Katakana", key(Qt::Key_Katakana, QString()), u"5/11"_s },
        { "Insert", key(Qt::Key_Insert, QString()), u"5/11"_s },
        { "Pause", key(Qt::Key_Pause, QString()), u"5/11"_s },
        // As an input method's entry of a character by its code point gives «5».
        { "«5» composed and committed by an input method", [] { composeAndCommit(u"u35"_s, u"5"_s); }, u"/11"_s },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        DayPicker* date = openExpense();
        Typist::type(date, u"1"_s);
        way.between();
        Typist::settle();
        EXPECT_EQ(m_written, QList<Day> {}) << "the typing ended";
        Typist::type(date, way.then);
        press(Qt::Key_Return);
        EXPECT_EQ(m_written, QList<Day> { Day(2026, 11, 15) });
        EXPECT_EQ(date->text(), u"15 Nov 2026"_s);
    }
}

// A whole date pasted by Edit › Paste is written at once.
TEST_F(DateInWindowTest, TheEditMenusPasteReadsTheDateWhole)
{
    openExpense();
    QGuiApplication::clipboard()->setText(u"24/11/2026"_s);
    child<MenuCommands>(&window(), u"menuCommands"_s)->action(u"pasteAction"_s)->trigger();
    Typist::settle();
    EXPECT_EQ(m_written, QList<Day> { Day(2026, 11, 24) });
}

// Keys that make no day («31 Jun»): Return and Ctrl+N act on nothing and leave them to be mended;
// however the date is left then (Tab, a click into another box, the rail, Ctrl+1), the books keep
// the day they had, the field refuses nothing more, and the window says which day it kept, under
// the field or, another screen shown, at its foot.
TEST_F(DateInWindowTest, ADateThatIsNoDayIsLeftEveryWayWithTheDayKept)
{
    const struct {
        const char* name;
        std::function<void(DateInWindowTest&)> leave;
        Screen after;
    } ways[] = {
        { "Tab", [](DateInWindowTest& t) { t.press(Qt::Key_Tab); }, Screen::expenses },
        { "a click into the vendor",
            [](DateInWindowTest& t) {
                // The vendor box of the editor on the screen (one that went may wait, hidden, to be let go).
                QLineEdit* vendor = nullptr;
                for (auto* box : t.window().findChildren<QLineEdit*>(u"vendorField"_s))
                    vendor = box->isVisible() ? box : vendor;
                ASSERT_NE(vendor, nullptr);
                Typist::clickInto(vendor);
            },
            Screen::expenses },
        { "the rail",
            [](DateInWindowTest& t) {
                QTest::mouseClick(child<QWidget>(&t.window(), u"rail.invoices"_s), Qt::LeftButton);
                Typist::settle();
            },
            Screen::invoices },
        { "Ctrl+1", [](DateInWindowTest& t) { t.press(Qt::Key_1, Qt::ControlModifier); }, Screen::vorra },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        DayPicker* date = openExpense();
        Typist::type(date, u"31 Jun"_s);
        for (const int key : { int(Qt::Key_Return), int(Qt::Key_N) }) {
            press(key, key == Qt::Key_N ? Qt::ControlModifier : Qt::NoModifier);
            EXPECT_EQ(m_model->books().lib().expenses.size(), 1) << "Ctrl+N made an expense";
            EXPECT_TRUE(date->hasFocus());
            EXPECT_EQ(Refusals::in(&window()), date);
            EXPECT_EQ(str(note()), "There is no such day: 31 Jun.");
        }
        way.leave(*this);
        EXPECT_EQ(m_model->screenState().screen(), way.after);
        EXPECT_EQ(m_written, QList<Day> {});
        EXPECT_EQ(stored(), Day(2026, 11, 16));
        EXPECT_EQ(Refusals::in(&window()), nullptr);
        EXPECT_EQ(str(note()), "There is no such day: 31 Jun. Kept 16 Nov 2026.");
        if (way.after == Screen::expenses) {
            EXPECT_EQ(date->text(), u"16 Nov 2026"_s);
        }
    }
}
