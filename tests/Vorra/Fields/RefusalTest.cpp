#include "Accessibility/Accessible.h"
#include "Accessibility/BusStates.h"
#include "Fields/DayPicker.h"
#include "Fields/FieldRefusal.h"
#include "Fields/MoneyField.h"
#include "Fields/QuantityField.h"
#include "Fields/RateField.h"
#include "Presses/Refusals.h"
#include "Vorra/Typing/Typist.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A form with one field, a second box, a button that records (counting its presses), a Cancel that
// acts on nothing the field holds, and a shortcut and a menu item that act.
struct Form {
    TestWindow window;
    QWidget* field;
    QWidget* box; // where the keyboard and a screen reader land
    QLineEdit* elsewhere;
    QPushButton* record;
    QPushButton* cancel;
    QAction* shortcut;
    int recorded = 0;
    int cancelled = 0;

    explicit Form(QWidget* f)
        : field(window.add(f))
        , box(f->focusProxy() ? f->focusProxy() : f)
        , elsewhere(window.add(new QLineEdit))
        , record(window.add(new QPushButton(u"Record"_s)))
        , cancel(window.add(new QPushButton(u"Cancel"_s)))
        , shortcut(new QAction(&window))
    {
        Refusals::letPass(cancel);
        shortcut->setShortcut(QKeySequence(u"Ctrl+S"_s));
        shortcut->setShortcutContext(Qt::WindowShortcut);
        window.addAction(shortcut);
        QObject::connect(record, &QPushButton::clicked, [this] { ++recorded; });
        QObject::connect(shortcut, &QAction::triggered, [this] { ++recorded; });
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancelled; });
        window.open();
        Typist::settle();
    }

    void typeIn(const QString& text)
    {
        Typist::clickInto(box);
        Typist::selectAll(box);
        Typist::type(box, text);
    }

    QString note() const
    {
        const auto* label = window.findChild<QLabel*>(u"refusalNote"_s);
        return label && label->isVisible() ? label->text() : QString();
    }
    QString description() const { return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description); }
};

struct Case {
    const char* name;
    std::function<QWidget*()> make;
    QString refused;
    QString accepted;
    QString reason;
};

QList<Case> cases()
{
    return {
        { "amount", [] { return new MoneyField(u"INR"_s, u"0.00"_s); }, u"(2500)"_s, u"2500"_s,
            u"An amount here is never negative."_s },
        { "amount", [] { return new MoneyField(u"INR"_s, u"0.00"_s); }, u"12.5.2026"_s, u"2500"_s,
            u"Not an amount: type one such as 2,500.50."_s },
        { "quantity", [] { return new QuantityField; }, u"1.2.3"_s, u"3"_s,
            u"Not a number: type one such as 2 or 1.5."_s },
        { "rate", [] { return new RateField; }, u"84,12"_s, u"84.12"_s, u"Not a rate: type one such as 83.25."_s },
        { "date", [] { return new DayPicker; }, u"31 Jun"_s, u"30 Jun"_s, u"There is no such day: 31 Jun."_s },
    };
}

} // namespace

// While a box shows text it refuses, no way of pressing acts past it: a click on a button, its
// press through the accessibility interface, a shortcut, an item of a menu. Each is stopped, the
// box keeps the keyboard, wears its invalid state and says why, under itself and to a screen
// reader. What acts on nothing the box holds (Cancel) passes; once the box holds a value, every
// press acts.
TEST(Refusals, NoPressActsPastTextABoxRefuses)
{
    const struct {
        const char* name;
        std::function<void(Form&)> press;
    } ways[] = {
        { "a click", [](Form& f) { QTest::mouseClick(f.record, Qt::LeftButton); } },
        { "the accessibility press",
            [](Form& f) {
                QAccessible::queryAccessibleInterface(f.record)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
            } },
        { "a shortcut", [](Form& f) { QTest::keyClick(f.box, Qt::Key_S, Qt::ControlModifier); } },
        { "a menu's item",
            [](Form& f) {
                auto* menu = new QMenu(&f.window);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                QAction* item = menu->addAction(u"Record"_s);
                QObject::connect(item, &QAction::triggered, [&f] { ++f.recorded; });
                menu->popup(f.window.mapToGlobal(QPoint(5, 5)));
                ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, kPatientMs));
                menu->setActiveAction(item);
                QTest::keyClick(menu, Qt::Key_Return);
            } },
        // The box's own menu, which takes no keyboard of its own, opened, seen and closed first: the
        // box has the keyboard back, and a click elsewhere is judged as any click.
        { "a click after the box's menu",
            [](Form& f) {
                QContextMenuEvent asked(QContextMenuEvent::Keyboard, QPoint(2, 2), f.box->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(f.box, &asked);
                QWidget* menu = QApplication::activePopupWidget();
                ASSERT_NE(menu, nullptr) << "the box's menu did not open";
                // Shown as the window system tells it, before the person answers it.
                Typist::settle();
                QTest::keyClick(menu, Qt::Key_Escape);
                ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, kPatientMs));
                Typist::settle();
                ASSERT_TRUE(f.box->hasFocus() || f.box->isAncestorOf(QApplication::focusWidget()))
                    << "the box did not have the keyboard back";
                QTest::mouseClick(f.record, Qt::LeftButton);
            } },
    };
    for (const Case& c : cases()) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.name) + " «" + c.refused.toStdString() + "», " + way.name);
            Form form(c.make());
            form.typeIn(c.refused);
            way.press(form);
            Typist::settle();
            Typist::closePopups();
            EXPECT_EQ(form.recorded, 0) << "a press acted past the refused text";
            EXPECT_TRUE(form.box->hasFocus() || form.box->isAncestorOf(QApplication::focusWidget()));
            EXPECT_TRUE(BusStates::isInvalidEntry(form.box));
            EXPECT_EQ(str(form.description()), str(c.reason));
            EXPECT_EQ(str(form.note()), str(c.reason));

            QTest::mouseClick(form.cancel, Qt::LeftButton);
            EXPECT_EQ(form.cancelled, 1) << "Cancel was stopped";

            form.typeIn(c.accepted);
            QTest::mouseClick(form.record, Qt::LeftButton);
            EXPECT_EQ(form.recorded, 1) << "an accepted value was stopped";
            EXPECT_FALSE(BusStates::isInvalidEntry(form.box));
        }
    }
}

// While a box holds text it refuses, a screen reader meets an invalid entry described by the
// reason; leaving it brings back the value it had, and says which: under the box for a few seconds,
// and in its description again.
TEST(Refusals, LeavingRefusedTextSaysWhichValueWasKept)
{
    const struct {
        const char* name;
        std::function<QWidget*()> make;
        bool date;
        QString typed;
        QString kept;
    } rows[] = {
        { "amount", [] { return new MoneyField(u"INR"_s, u"0.00"_s); }, false, u"(2500)"_s,
            u"An amount here is never negative. Kept ₹486.00."_s },
        { "date, no such day", [] { return new DayPicker; }, true, u"29 Feb 2027"_s,
            u"There is no such day: 29 Feb 2027. Kept 16 Nov 2026."_s },
        { "date, a year not whole", [] { return new DayPicker; }, true, u"1/1/0"_s,
            u"Not a whole date: type it in full, such as 16 Nov 2026. Kept 16 Nov 2026."_s },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Form form(row.make());
        if (row.date)
            static_cast<DayPicker*>(form.field)->setDay(Day(2026, 11, 16));
        else
            static_cast<MoneyField*>(form.field)->setValue(48600);
        form.typeIn(row.typed);
        // Return on the text, which no more keys make a value of: refused where it stands.
        Typist::key(form.box, Qt::Key_Return);
        const QString reason = row.kept.section(u" Kept "_s, 0, 0);
        EXPECT_TRUE(BusStates::isInvalidEntry(form.box)) << "the refused text is no invalid entry";
        EXPECT_EQ(str(form.description()), str(reason));
        EXPECT_EQ(str(form.note()), str(reason));
        Typist::leave(form.box);
        EXPECT_EQ(str(form.note()), str(row.kept));
        EXPECT_FALSE(BusStates::isInvalidEntry(form.box));
        if (row.date)
            EXPECT_EQ(static_cast<DayPicker*>(form.field)->day(), Day(2026, 11, 16));
        else
            EXPECT_EQ(str(form.description()), "₹486.00");
    }
}

// A refusal's note stays under its box when the box moves in the window without moving in its own
// container: a box above the box's row in a scrolled form grows, as another note's room does.
TEST(Refusals, TheNoteFollowsItsBoxWhereverItsContainersMove)
{
    TestWindow window;
    window.resize(420, 400);
    auto* scroll = window.add(new QScrollArea); // as an editor's form lies
    scroll->setWidgetResizable(true);
    auto* form = new QWidget;
    scroll->setWidget(form);
    auto* formColumn = new QVBoxLayout(form);
    auto* above = new QWidget;
    above->setFixedHeight(10);
    formColumn->addWidget(above);
    auto* row = new QWidget;
    formColumn->addWidget(row);
    formColumn->addStretch();
    auto* rowLine = new QHBoxLayout(row);
    rowLine->addWidget(new QLabel(u"Tax"_s));
    auto* cell = new QWidget; // in a column of the row's: the band of the note's room is made in it
    auto* rowColumn = new QVBoxLayout;
    rowLine->addLayout(rowColumn);
    rowColumn->addWidget(cell);
    auto* cellColumn = new QVBoxLayout(cell);
    auto* field = new MoneyField(u"INR"_s, u"0.00"_s);
    cellColumn->addWidget(field);
    window.open();
    Typist::settle();
    QWidget* box = field->focusProxy() ? field->focusProxy() : field;
    Typist::clickInto(box);
    Typist::type(box, u"2500/-"_s);
    auto* note = window.findChild<QLabel*>(u"refusalNote"_s);
    ASSERT_TRUE(note && note->isVisible());
    const auto under
        = [&] { return note->mapTo(&window, QPoint()) - field->mapTo(&window, QPoint(0, field->height())); };
    const QPoint before = under();
    EXPECT_GE(before.y(), 0) << "the note lies over its box";
    above->setFixedHeight(41);
    Typist::settle();
    EXPECT_EQ(under(), before) << "the note stayed where the box was";
}

// A text put in whole and refused (the middle button's) while the box shows a text it refuses
// already: that refusal stands, its words under the box and the invalid entry, until it is left.
TEST(Refusals, ATextRefusedWholeOverRefusedTextLeavesThatRefusalStanding)
{
    auto* amount = new MoneyField(u"INR"_s, u"0.00"_s);
    Form form(amount);
    amount->setValue(48600);
    form.typeIn(u"(2500)"_s);
    ASSERT_TRUE(BusStates::isInvalidEntry(form.box));
    amount->findChild<FieldRefusal*>()->kept(u"Not an amount: type one such as 2,500.50."_s, u"₹486.00"_s);
    EXPECT_TRUE(BusStates::isInvalidEntry(form.box));
    EXPECT_EQ(str(form.note()), "An amount here is never negative.");
    EXPECT_EQ(str(Typist::shown(form.box)), "(2500)");
    Typist::leave(form.box);
    EXPECT_FALSE(BusStates::isInvalidEntry(form.box));
    EXPECT_EQ(str(form.note()), "An amount here is never negative. Kept ₹486.00.");
}

// The keyboard going to another window and coming back is not the person leaving the box: the
// keys typed before and after are one text, neither written nor tidied in between. Only a window
// that comes back with the keyboard on another of its controls has left the box.
TEST(Refusals, AWindowLosingTheKeyboardIsNotLeavingTheBox)
{
    TestWindow other;
    other.show();
    const auto activate = [](QWidget* window) {
        QApplication::setActiveWindow(window);
        Typist::settle();
        ASSERT_TRUE(window->isActiveWindow());
    };
    const auto away = [&](Form& form) {
        activate(&other);
        activate(&form.window);
    };
    {
        SCOPED_TRACE("amount");
        auto* amount = new MoneyField(u"INR"_s, u"0.00"_s);
        Form form(amount);
        QList<qint64> written;
        QObject::connect(amount, &MoneyField::valueEdited, [&written](qint64 v) { written.append(v); });
        form.typeIn(u"25"_s);
        const qsizetype writes = written.size();
        away(form);
        EXPECT_EQ(str(Typist::shown(form.box)), "25") << "tidied as the window went behind";
        EXPECT_EQ(written.size(), writes) << "written as the window went behind";
        Typist::type(form.box, u"00"_s);
        EXPECT_EQ(amount->value(), 250000);
        Typist::leave(form.box);
        EXPECT_EQ(str(Typist::shown(form.box)), "2,500.00");
    }
    {
        SCOPED_TRACE("date");
        auto* picker = new DayPicker;
        Form form(picker);
        picker->setDay(Day(2026, 11, 16));
        QList<Day> chosen;
        QObject::connect(picker, &DayPicker::dayChosen, [&chosen](const Day& d) { chosen.append(d); });
        form.typeIn(u"24/1"_s);
        away(form);
        EXPECT_TRUE(chosen.isEmpty()) << "the day was written as the window went behind";
        // Minimised and restored, as the window system does it (its hide and show, not the
        // program's): shown again with the keys as typed.
        activate(&other);
        for (const bool shows : { false, true }) {
            for (QWidget* part :
                { static_cast<QWidget*>(picker), static_cast<QWidget*>(form.box->findChild<QLineEdit*>()) }) {
                QHideEvent hidden;
                QShowEvent shown;
                QEvent& event = shows ? static_cast<QEvent&>(shown) : hidden;
                QSpontaneKeyEvent::setSpontaneous(&event);
                QApplication::instance()->notify(part, &event);
            }
        }
        activate(&form.window);
        EXPECT_TRUE(Typist::shown(picker->findChild<QLineEdit*>()).startsWith(u"24/1"_s));
        Typist::type(form.box, u"2/2026"_s);
        Typist::leave(form.box);
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen.first(), Day(2026, 12, 24));
    }
    {
        SCOPED_TRACE("the keyboard back on another control");
        auto* amount = new MoneyField(u"INR"_s, u"0.00"_s);
        Form form(amount);
        form.typeIn(u"(2500)"_s);
        activate(&other);
        form.elsewhere->setFocus(Qt::OtherFocusReason);
        activate(&form.window);
        EXPECT_FALSE(amount->isEditing());
        EXPECT_EQ(str(Typist::shown(form.box)), "");
        EXPECT_EQ(str(form.note()), "An amount here is never negative. Kept ₹0.00.");
    }
}

// A number or date box takes a drop whole: a text that stands for a value it keeps replaces the
// value, as one step Ctrl+Z takes back, and is copied (whatever it came from keeps it); any other
// text is refused as a drop, and the value stays.
TEST(Refusals, ADropOnANumberOrDateIsTakenWholeOrRefusedWhole)
{
    {
        SCOPED_TRACE("amount");
        auto* amount = new MoneyField(u"INR"_s, u"0.00"_s);
        Form form(amount);
        amount->setValue(48600);
        EXPECT_EQ(Typist::drop(form.box, u"Paid cash to driver 12.5.2026"_s), std::nullopt);
        EXPECT_EQ(amount->value(), 48600);
        EXPECT_EQ(str(Typist::shown(form.box)), "486.00");
        EXPECT_EQ(Typist::drop(form.box, u"2,500"_s), Qt::CopyAction);
        EXPECT_EQ(amount->value(), 250000);
        EXPECT_EQ(str(Typist::shown(form.box)), "2,500");
        Typist::key(form.box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(amount->value(), 48600);
    }
    {
        SCOPED_TRACE("date");
        auto* picker = new DayPicker;
        Form form(picker);
        picker->setDay(Day(2026, 11, 16));
        QList<Day> chosen;
        QObject::connect(picker, &DayPicker::dayChosen, [&chosen](const Day& d) { chosen.append(d); });
        QWidget* box = picker->findChild<QLineEdit*>();
        for (const QString& refused : { u"Paid cash to driver"_s, u"31 Jun 2026"_s, u"1/1/0"_s })
            EXPECT_EQ(Typist::drop(box, refused), std::nullopt) << str(refused);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_EQ(Typist::drop(box, u"24 Nov 2026"_s), Qt::CopyAction);
        EXPECT_EQ(chosen, QList<Day> { Day(2026, 11, 24) });
    }
}
