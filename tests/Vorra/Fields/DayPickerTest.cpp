#include "Fields/DayPicker.h"
#include "Accessibility/BusEdits.h"
#include "Accessibility/BusStates.h"
#include "Fields/CalendarPopUp.h"
#include "Presses/Refusals.h"
#include "Vorra/Typing/Typist.h"
#include "Vorra/VorraApp/WaysIn/ScreenReader.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

// The date field as a person uses it, by every way in: keys one at a time with the event loop
// turning, the clipboard, the calendar and a screen reader's text interface; what counts is what the
// field reported (what the books get) and when.

namespace {

// A date field on 16 Nov 2026 with the keyboard (its day selected, as Tab brings it), a box after
// it, a button that acts on the field's day without taking the keyboard, and a shortcut of the
// window that does the same.
struct DayForm {
    TestWindow window;
    DayPicker* picker;
    QLineEdit* next;
    QPushButton* act;
    QStringList reported;
    QStringList actedOn;

    DayForm()
        : picker(window.add(new DayPicker))
        , next(window.add(new QLineEdit))
        , act(window.add(new QPushButton(u"Act"_s)))
    {
        act->setFocusPolicy(Qt::NoFocus);
        auto* shortcut = new QAction(&window);
        shortcut->setShortcut(QKeySequence(u"Ctrl+N"_s));
        window.addAction(shortcut);
        const auto note = [this] { actedOn.append(picker->day().formatted(u"d MMM yyyy")); };
        QObject::connect(act, &QAbstractButton::clicked, &window, note);
        QObject::connect(shortcut, &QAction::triggered, &window, note);
        QObject::connect(picker, &DayPicker::dayChosen, &window,
            [this](const Day& day) { reported.append(day.formatted(u"d MMM yyyy")); });
        picker->setDay(Day(2026, 11, 16));
        window.open();
        next->setFocus(Qt::TabFocusReason);
        picker->setFocus(Qt::TabFocusReason);
        Typist::settle();
    }

    QLineEdit* box() const { return picker->findChild<QLineEdit*>(); }
    QString shown() const { return box()->text(); }
    bool hasKeyboard() const { return picker->hasFocus(); }
    QString note() const
    {
        const auto* label = window.findChild<QLabel*>(u"refusalNote"_s);
        return label && label->isVisible() ? label->text() : QString();
    }
    QString description() const
    {
        return QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Description);
    }
};

CalendarPopUp* calendarShown()
{
    auto* popUp = qobject_cast<CalendarPopUp*>(QApplication::activePopupWidget());
    return popUp && QTest::qWaitForWindowExposed(popUp, kPatientMs) ? popUp : nullptr;
}

// Presses a key by its name where the keyboard is ("Up", "Alt+Down", "Ctrl+N"), clicks the button
// ("click"), or types the characters after "type:".
void press(DayForm& form, const QString& name)
{
    if (name == u"click") {
        QTest::mouseClick(form.act, Qt::LeftButton);
        Typist::settle();
        return;
    }
    if (name.startsWith(u"type:")) {
        Typist::type(Typist::keysGoTo(), name.mid(5));
        return;
    }
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys {
        { u"Up"_s, { Qt::Key_Up, Qt::NoModifier } },
        { u"Down"_s, { Qt::Key_Down, Qt::NoModifier } },
        { u"PageUp"_s, { Qt::Key_PageUp, Qt::NoModifier } },
        { u"PageDown"_s, { Qt::Key_PageDown, Qt::NoModifier } },
        { u"Right"_s, { Qt::Key_Right, Qt::NoModifier } },
        { u"Escape"_s, { Qt::Key_Escape, Qt::NoModifier } },
        { u"Tab"_s, { Qt::Key_Tab, Qt::NoModifier } },
        { u"Return"_s, { Qt::Key_Return, Qt::NoModifier } },
        { u"F4"_s, { Qt::Key_F4, Qt::NoModifier } },
        { u"Alt+Down"_s, { Qt::Key_Down, Qt::AltModifier } },
        { u"Ctrl+N"_s, { Qt::Key_N, Qt::ControlModifier } },
    };
    ASSERT_TRUE(keys.contains(name)) << name.toStdString();
    const auto [key, modifiers] = keys.value(name);
    QTest::keyClick(Typist::keysGoTo(), key, modifiers);
    Typist::settle();
}

// A screen reader that keeps what it read of an object, as readers and the desktop's library under
// them do: it reads a name once and keeps it until told that the name changed, and takes whether the
// object can be chosen and whether it is selected as it was last told. While it listens it hears all
// that Qt and the program tell, in place of the desktop's bridge.
class KeepingReader {
public:
    struct Kept {
        std::optional<QString> name; // none while it is to be read again
        bool disabled = false;
        bool selected = false;

        QString said() const
        {
            return u"\u00AB"_s + name.value_or(QString()) + u"\u00BB"_s + (disabled ? u" not taken"_s : QString())
                + (selected ? u" selected"_s : QString());
        }
    };

    KeepingReader()
    {
        s_listening = this;
        m_before = QAccessible::installUpdateHandler(&KeepingReader::hear);
    }
    ~KeepingReader()
    {
        QAccessible::installUpdateHandler(m_before);
        s_listening = nullptr;
    }
    KeepingReader(const KeepingReader&) = delete;
    KeepingReader& operator=(const KeepingReader&) = delete;

    // What the reader says of the object: what it kept, or what it reads the first time.
    Kept read(QAccessibleInterface* object)
    {
        auto kept = m_kept.find(QAccessible::uniqueId(object));
        if (kept == m_kept.end()) {
            const QAccessible::State state = object->state();
            kept = m_kept.insert(QAccessible::uniqueId(object), { {}, bool(state.disabled), bool(state.selected) });
        }
        if (!kept->name)
            kept->name = object->text(QAccessible::Name);
        return *kept;
    }

private:
    static void hear(QAccessibleEvent* event)
    {
        QAccessibleInterface* object = event->accessibleInterface();
        auto kept = object ? s_listening->m_kept.find(QAccessible::uniqueId(object)) : s_listening->m_kept.end();
        if (kept == s_listening->m_kept.end())
            return;
        // As the bridge tells them: a name changed, to be read again; a state as it stands now.
        switch (event->type()) {
        case QAccessible::NameChanged:
            kept->name.reset();
            break;
        case QAccessible::StateChanged:
            if (static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().disabled)
                kept->disabled = object->state().disabled;
            break;
        case QAccessible::Selection:
        case QAccessible::SelectionAdd:
        case QAccessible::SelectionRemove:
            kept->selected = object->state().selected;
            break;
        default:
            break;
        }
    }

    static inline KeepingReader* s_listening = nullptr;
    QAccessible::UpdateHandler m_before;
    QHash<QAccessible::Id, Kept> m_kept;
};

} // namespace

// What the keys do in the field is held until the person leaves it: Up, Down and PageUp step the
// day, and keys typed make one, without a word to the books; the day is reported once, on Tab,
// Return, a click on a button or a shortcut (each acting on that day), and Escape puts back the
// day the field had, reporting nothing. F4 and Alt+Down open the calendar on the day the field
// holds; its keys choose nothing until Return, and Escape closes it with the field as it was.
TEST(DayPicker, WhatTheKeysDoIsReportedOnceWhenTheFieldIsLeft)
{
    const struct {
        QStringList keys;
        QString shown; // once the keys are done
        QStringList reported; // every day reported, 16 Nov 2026 had
        QString reportedAt; // the key after which the day was reported, if any
        bool calendar = false; // a key opened the calendar
    } cases[] = {
        { { u"Up"_s, u"Up"_s, u"Up"_s, u"Escape"_s }, u"16 Nov 2026"_s, {}, {} },
        { { u"Up"_s, u"Up"_s, u"Up"_s, u"Tab"_s }, u"19 Nov 2026"_s, { u"19 Nov 2026"_s }, u"Tab"_s },
        { { u"Down"_s, u"Down"_s, u"Return"_s }, u"14 Nov 2026"_s, { u"14 Nov 2026"_s }, u"Return"_s },
        { { u"PageUp"_s, u"Tab"_s }, u"26 Nov 2026"_s, { u"26 Nov 2026"_s }, u"Tab"_s },
        { { u"Right"_s, u"Up"_s, u"Tab"_s }, u"16 Dec 2026"_s, { u"16 Dec 2026"_s }, u"Tab"_s },
        { { u"Up"_s, u"Up"_s, u"Up"_s, u"click"_s }, u"19 Nov 2026"_s, { u"19 Nov 2026"_s }, u"click"_s },
        { { u"Up"_s, u"Ctrl+N"_s }, u"17 Nov 2026"_s, { u"17 Nov 2026"_s }, u"Ctrl+N"_s },
        { { u"type:24"_s, u"Up"_s, u"Tab"_s }, u"25 Nov 2026"_s, { u"25 Nov 2026"_s }, u"Tab"_s },
        { { u"type:24"_s, u"Up"_s, u"Escape"_s }, u"16 Nov 2026"_s, {}, {} },
        { { u"type:24/12"_s, u"Escape"_s }, u"16 Nov 2026"_s, {}, {} },
        { { u"F4"_s, u"Right"_s, u"Right"_s, u"Return"_s }, u"18 Nov 2026"_s, { u"18 Nov 2026"_s }, u"Return"_s, true },
        { { u"Alt+Down"_s, u"Down"_s, u"Escape"_s }, u"16 Nov 2026"_s, {}, {}, true },
        // The calendar opens on the day held, and closed with Escape leaves it held.
        { { u"Up"_s, u"Up"_s, u"F4"_s, u"Escape"_s, u"Tab"_s }, u"18 Nov 2026"_s, { u"18 Nov 2026"_s }, u"Tab"_s,
            true },
        { { u"Up"_s, u"Up"_s, u"Alt+Down"_s, u"Right"_s, u"Return"_s }, u"19 Nov 2026"_s, { u"19 Nov 2026"_s },
            u"Return"_s, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.join(u' ').toStdString());
        DayForm form;
        QString reportedAt;
        bool calendar = false;
        for (const QString& key : c.keys) {
            press(form, key);
            if (key == u"F4" || key == u"Alt+Down") {
                CalendarPopUp* popUp = calendarShown();
                ASSERT_NE(popUp, nullptr) << "no calendar opened";
                EXPECT_EQ(popUp->calendar()->selectedDate(), form.picker->date()) << "not opened on the day held";
                calendar = true;
            }
            if (reportedAt.isEmpty() && !form.reported.isEmpty())
                reportedAt = key;
        }
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(calendar, c.calendar);
        EXPECT_EQ(str(form.shown()), str(c.shown));
        EXPECT_EQ(form.reported, c.reported);
        EXPECT_EQ(str(reportedAt), str(c.reportedAt));
        // What a button or a shortcut did, it did on the day the keys made.
        if (c.keys.last() == u"click" || c.keys.last() == u"Ctrl+N")
            EXPECT_EQ(form.actedOn, QStringList { c.shown });
        else
            EXPECT_TRUE(form.actedOn.isEmpty());
        EXPECT_EQ(form.hasKeyboard(), c.keys.last() != u"Tab");
    }
}

// A text pasted into the field is read whole, as a drop is, whichever way it is pasted: a text that
// makes a real day chooses it at once (what no one sees and the blanks around it left out); any
// other is refused whole, changing nothing, and the field says which day it kept. A clipboard with
// no plain text changes nothing and says nothing.
TEST(DayPicker, APasteIsReadWholeOrChangesNothing)
{
    const struct {
        const char* name;
        std::function<void(DayForm&)> paste;
    } ways[] = {
        { "Ctrl+V", [](DayForm& f) { Typist::key(f.picker, Qt::Key_V, Qt::ControlModifier); } },
        { "Shift+Insert", [](DayForm& f) { Typist::key(f.picker, Qt::Key_Insert, Qt::ShiftModifier); } },
        { "the context menu",
            [](DayForm& f) {
                const QPoint at(8, f.picker->height() / 2);
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.picker->mapToGlobal(at));
                QApplication::sendEvent(f.picker, &event);
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, kPatientMs));
                for (QAction* action : menu->actions()) {
                    if (action->text() == u"&Paste")
                        menu->setActiveAction(action);
                }
                QTest::keyClick(menu, Qt::Key_Return);
                Typist::settle();
            } },
        { "the Edit menu's Paste",
            [](DayForm& f) {
                QMetaObject::invokeMethod(QApplication::focusWidget(), "paste");
                Typist::settle();
                EXPECT_EQ(QApplication::focusWidget(), f.picker);
            } },
    };
    const struct {
        QString pasted; // empty for a clipboard of HTML alone
        QString shown;
        QStringList reported;
        QString note;
    } cases[] = {
        { u"24/11/2026"_s, u"24 Nov 2026"_s, { u"24 Nov 2026"_s }, {} },
        { u"24 Nov"_s, u"24 Nov 2026"_s, { u"24 Nov 2026"_s }, {} },
        { u" 24-11-26\n"_s, u"24 Nov 2026"_s, { u"24 Nov 2026"_s }, {} },
        { u"24/11/2026\u200B"_s, u"24 Nov 2026"_s, { u"24 Nov 2026"_s }, {} },
        { u"31/6/2026"_s, u"16 Nov 2026"_s, {}, u"There is no such day: 31/6/2026. Kept 16 Nov 2026."_s },
        { u"24/11/202"_s, u"16 Nov 2026"_s, {},
            u"Not a whole date: type it in full, such as 16 Nov 2026. Kept 16 Nov 2026."_s },
        { u"Paid cash 24/11"_s, u"16 Nov 2026"_s, {},
            u"Not a date: type one such as 16 Nov 2026. Kept 16 Nov 2026."_s },
        { QString(), u"16 Nov 2026"_s, {}, {} },
    };
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + " of «" + c.pasted.toStdString() + "»");
            DayForm form;
            auto* mime = new QMimeData;
            if (c.pasted.isEmpty())
                mime->setHtml(u"<b>24/11/2026</b>"_s);
            else
                mime->setText(c.pasted);
            QApplication::clipboard()->setMimeData(mime);
            way.paste(form);
            EXPECT_EQ(str(form.shown()), str(c.shown));
            EXPECT_EQ(form.reported, c.reported);
            EXPECT_EQ(str(form.note()), str(c.note));
            EXPECT_FALSE(BusStates::isInvalidEntry(form.picker)) << "a paste refused changed the field";
            EXPECT_TRUE(form.hasKeyboard());
        }
    }
}

// A paste refused after keys typed and left names the day the field holds now, which leaving it again
// keeps: not the day the keys were once typed over.
TEST(DayPicker, APasteRefusedAfterKeysLeftNamesTheDayTheyMade)
{
    DayForm form;
    Typist::type(form.picker, u"3/3/27"_s);
    press(form, u"Tab"_s);
    ASSERT_EQ(form.reported, QStringList { u"3 Mar 2027"_s });
    form.picker->setFocus(Qt::BacktabFocusReason);
    Typist::settle();
    auto* mime = new QMimeData;
    mime->setText(u"1/1/0"_s);
    QApplication::clipboard()->setMimeData(mime);
    Typist::key(form.picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(str(form.note()), "Not a whole date: type it in full, such as 3 Mar 2027. Kept 3 Mar 2027.");
    press(form, u"Tab"_s);
    EXPECT_EQ(form.reported, QStringList { u"3 Mar 2027"_s });
    EXPECT_EQ(str(form.picker->day().formatted(u"d MMM yyyy")), "3 Mar 2027");
}

// Text a screen reader sets through the field's text interface, with the keyboard elsewhere, is read
// whole: a real day is reported at once; any other text stays in
// the field refused, an invalid entry described by its reason, no press acts past it, and a real
// day set after it takes its place. Emptied first and then written (deleteText, insertText), the
// field reports only the day written.
TEST(DayPicker, TextSetByAScreenReaderIsReadWhole)
{
    using Edit = std::function<void(QAccessibleEditableTextInterface*, QAccessibleTextInterface*)>;
    const auto set = [](const QString& text) -> Edit {
        // As the bus's SetTextContents does it.
        return [text](QAccessibleEditableTextInterface* edit, QAccessibleTextInterface* shown) {
            edit->replaceText(0, shown->characterCount(), text);
        };
    };
    const auto empty = [](QAccessibleEditableTextInterface* edit, QAccessibleTextInterface* shown) {
        edit->deleteText(0, shown->characterCount());
    };
    const auto insert = [](int at, const QString& text) -> Edit {
        return [at, text](
                   QAccessibleEditableTextInterface* edit, QAccessibleTextInterface*) { edit->insertText(at, text); };
    };
    const struct {
        const char* name;
        Edit edit;
        QString shown;
        QStringList reported; // since the field held 16 Nov 2026
        QString refusal; // the reason the field is an invalid entry for, if it is
    } steps[] = {
        { "«18/11/2026» set", set(u"18/11/2026"_s), u"18 Nov 2026"_s, { u"18 Nov 2026"_s }, {} },
        { "«20 nov 2026» set", set(u"20 nov 2026"_s), u"20 Nov 2026"_s, { u"18 Nov 2026"_s, u"20 Nov 2026"_s }, {} },
        { "«31/6/2026» set", set(u"31/6/2026"_s), u"31/6/2026"_s, { u"18 Nov 2026"_s, u"20 Nov 2026"_s },
            u"There is no such day: 31/6/2026."_s },
        // In the field's own shape, as the date edit would read it and take its month's last day.
        { "«29 Feb 2027» set", set(u"29 Feb 2027"_s), u"29 Feb 2027"_s, { u"18 Nov 2026"_s, u"20 Nov 2026"_s },
            u"There is no such day: 29 Feb 2027."_s },
        { "«24/11/2026» set over it", set(u"24/11/2026"_s), u"24 Nov 2026"_s,
            { u"18 Nov 2026"_s, u"20 Nov 2026"_s, u"24 Nov 2026"_s }, {} },
        { "emptied", empty, QString(), { u"18 Nov 2026"_s, u"20 Nov 2026"_s, u"24 Nov 2026"_s },
            u"Not a date: type one such as 24 Nov 2026."_s },
        { "«2/12/2026» written into it", insert(0, u"2/12/2026"_s), u"2 Dec 2026"_s,
            { u"18 Nov 2026"_s, u"20 Nov 2026"_s, u"24 Nov 2026"_s, u"2 Dec 2026"_s }, {} },
        { "«1» written before the day", insert(0, u"1"_s), u"12 Dec 2026"_s,
            { u"18 Nov 2026"_s, u"20 Nov 2026"_s, u"24 Nov 2026"_s, u"2 Dec 2026"_s, u"12 Dec 2026"_s }, {} },
    };
    DayForm form;
    form.next->setFocus(Qt::TabFocusReason);
    Typist::settle();
    // The box inside the field offers no text of its own to set: the field's is the one way in.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.box())->editableTextInterface(), nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(form.picker);
    ASSERT_NE(face->editableTextInterface(), nullptr);
    ASSERT_NE(face->textInterface(), nullptr);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit(face->editableTextInterface(), face->textInterface());
        Typist::settle();
        EXPECT_EQ(str(form.shown()), str(step.shown));
        EXPECT_EQ(form.reported, step.reported);
        EXPECT_EQ(BusStates::isInvalidEntry(form.picker), !step.refusal.isEmpty());
        EXPECT_EQ(BusEdits::isRefused(form.picker), !step.refusal.isEmpty()) << "the edit is answered wrongly";
        if (!step.refusal.isEmpty()) {
            EXPECT_EQ(str(form.description()), str(step.refusal));
            QTest::mouseClick(form.act, Qt::LeftButton);
            Typist::settle();
            EXPECT_TRUE(form.actedOn.isEmpty()) << "a press acted past the text refused";
        }
    }
}

// Another record shown in the field (its day set by the editor) while the keys typed make no day:
// the keys end as the field left does, nothing reported, and the field says which day the last
// record kept. Keys that make a day were reported before anything could show another record.
TEST(DayPicker, AnotherRecordsDayEndsKeysThatMakeNoDay)
{
    DayForm form;
    Typist::type(form.picker, u"31 Jun"_s);
    ASSERT_EQ(str(form.shown()), "31 Jun 2026");
    form.picker->setDay(Day(2026, 12, 1));
    Typist::settle();
    EXPECT_EQ(str(form.shown()), "1 Dec 2026");
    EXPECT_EQ(form.reported, QStringList {});
    EXPECT_EQ(str(form.note()), "There is no such day: 31 Jun. Kept 16 Nov 2026.");
    EXPECT_EQ(Refusals::in(&form.window), nullptr);
}

// Escape puts back the day the field had before what it holds (a day stepped to, keys that make a
// day or none) and says which day it kept, in the words leaving a refused text says it with; with
// nothing held it is not the field's and says nothing.
TEST(DayPicker, EscapeSaysWhichDayItPutBack)
{
    for (const QString& keys : { u"Up"_s, u"type:24/12"_s, u"type:31 Jun"_s }) {
        SCOPED_TRACE(keys.toStdString());
        DayForm form;
        press(form, keys);
        press(form, u"Escape"_s);
        EXPECT_EQ(str(form.shown()), "16 Nov 2026");
        EXPECT_EQ(str(form.note()), "Kept 16 Nov 2026.");
        EXPECT_TRUE(form.reported.isEmpty());
        EXPECT_FALSE(BusStates::isInvalidEntry(form.picker));
    }
    DayForm form;
    press(form, u"Escape"_s);
    EXPECT_EQ(str(form.note()), "");
}

// The calendar F4 opens is, to a screen reader, a dialog named «Calendar» found under the field
// while it shows, whose table names every day in full, the days of the months either side too, and
// the weekdays over them; the day the keys are on is focused and selected, and follows the keys.
TEST(DayPicker, TheCalendarAndItsDaysAreNamedAndFoundUnderTheField)
{
    DayForm form;
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(form.picker);
    EXPECT_EQ(field->childCount(), 0);
    press(form, u"F4"_s);
    CalendarPopUp* popUp = calendarShown();
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(field->childCount(), 1);
    QAccessibleInterface* dialog = field->child(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->object(), popUp);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(str(dialog->text(QAccessible::Name)), "Calendar");
    EXPECT_EQ(dialog->parent(), field);
    EXPECT_EQ(field->indexOfChild(dialog), 0);

    // The table of days, found as a screen reader walks the tree from the field down.
    const auto* view = popUp->calendar()->findChild<QAbstractItemView*>();
    const std::function<QAccessibleInterface*(QAccessibleInterface*)> viewUnder = [&](QAccessibleInterface* from) {
        for (int i = 0; i < from->childCount(); ++i) {
            QAccessibleInterface* child = from->child(i);
            QAccessibleInterface* found = !child || child->object() == view ? child : viewUnder(child);
            if (found)
                return found;
        }
        return static_cast<QAccessibleInterface*>(nullptr);
    };
    QAccessibleInterface* grid = viewUnder(field);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    QStringList days;
    QStringList weekdays;
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface* cell = grid->child(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(grid->indexOfChild(cell), i);
        EXPECT_EQ(cell->parent(), grid);
        if (cell->state().invisible)
            continue; // a place of the headers the calendar hides
        (cell->role() == QAccessible::ColumnHeader ? weekdays : days).append(cell->text(QAccessible::Name));
    }
    EXPECT_EQ(QSet<QString>(weekdays.begin(), weekdays.end()),
        (QSet<QString> {
            u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s, u"Saturday"_s, u"Sunday"_s }));
    EXPECT_EQ(days.size(), 42);
    for (const char* day : { "Saturday, 31 October 2026", "Sunday, 1 November 2026", "Tuesday, 24 November 2026",
             "Monday, 30 November 2026", "Tuesday, 1 December 2026" })
        EXPECT_TRUE(days.contains(QString::fromUtf8(day))) << day;
    const auto focused = [&] {
        QAccessibleInterface* cell = grid->focusChild();
        EXPECT_TRUE(cell && cell->state().focused && cell->state().selected);
        return cell ? cell->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(str(focused()), "Monday, 16 November 2026");
    press(form, u"Right"_s);
    EXPECT_EQ(str(focused()), "Tuesday, 17 November 2026");
    press(form, u"Escape"_s);
    EXPECT_EQ(field->childCount(), 0);
}

// A screen reader that keeps what it read of the calendar's days hears each as it is whatever turns
// the calendar: a day or a page on (the keys), the month before or after (its buttons), a page
// turned while it is closed, the days it takes beginning on the page, and its weeks beginning on
// another weekday. A cell stands for a place of the table, which holds another day on every page:
// each tells what it says as it changes, its name, whether its day can be chosen and whether it is
// selected (Qt's own word on the selection left a day selected on the page before selected once the
// page turned made its place a day not taken). Qt tells nothing unless assistive technology
// listens: on the accessibility bus (ctest widgets-on-the-bus).
TEST(DayPickerOnTheBus, AScreenReaderThatKeepsWhatItReadHearsEachDayAsItIs)
{
    TestWindow window;
    auto* calendar = window.add(new QCalendarWidget);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(QDate(2026, 11, 10), QDate(2027, 12, 31));
    calendar->setSelectedDate(QDate(2026, 12, 16));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kPatientMs));
    WaysIn::ScreenReader listening;
    QString why;
    ASSERT_TRUE(listening.connect(why)) << qPrintable(why);
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, kPatientMs));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(calendar->findChild<QAbstractItemView*>());
    ASSERT_NE(grid, nullptr);
    KeepingReader reader;
    const struct {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        { "shown", [] {} },
        { "a day on", [calendar] { calendar->setSelectedDate(QDate(2026, 12, 17)); } },
        { "a page back, where the days it takes begin",
            [calendar] { calendar->setSelectedDate(QDate(2026, 11, 17)); } },
        { "the month before, none of whose days it takes", [calendar] { calendar->showPreviousMonth(); } },
        { "the month after", [calendar] { calendar->showNextMonth(); } },
        { "a page on", [calendar] { calendar->setSelectedDate(QDate(2026, 12, 17)); } },
        { "closed, turned to another year and shown again",
            [calendar] {
                calendar->hide();
                calendar->setSelectedDate(QDate(2027, 3, 5));
                calendar->show();
            } },
        { "its weeks begun on Sunday", [calendar] { calendar->setFirstDayOfWeek(Qt::Sunday); } },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        Typist::settle();
        QStringList misheard;
        for (int i = 0; i < grid->childCount(); ++i) {
            QAccessibleInterface* cell = grid->child(i);
            const QAccessible::State state = cell->state();
            const QString heard = reader.read(cell).said();
            const QString now
                = KeepingReader::Kept { cell->text(QAccessible::Name), bool(state.disabled), bool(state.selected) }
                      .said();
            if (heard != now)
                misheard.append(heard + u" for "_s + now);
        }
        EXPECT_EQ(str(misheard.join(u"; "_s)), "");
        EXPECT_EQ(str(*reader.read(grid).name), str(grid->text(QAccessible::Name)));
    }
}

// Read as a table, the calendar's days are named by the month shown, a row a week and a column a
// weekday headed by its name, the day the field holds its selected cell. A day's SetFocus puts the
// calendar's keys on it and chooses nothing; its press chooses it, as Return does: the calendar
// closes and the field reports the day at once, the keyboard back in it.
TEST(DayPicker, ADayIsChosenThroughTheScreenReaderAsAKeyChoosesIt)
{
    DayForm form;
    press(form, u"F4"_s);
    CalendarPopUp* popUp = calendarShown();
    ASSERT_NE(popUp, nullptr);
    QAccessibleInterface* grid
        = QAccessible::queryAccessibleInterface(popUp->calendar()->findChild<QAbstractItemView*>());
    ASSERT_NE(grid, nullptr);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(str(grid->text(QAccessible::Name)), "November 2026");
    ASSERT_EQ(table->rowCount(), 6);
    ASSERT_EQ(table->columnCount(), 7);
    const auto name = [](QAccessibleInterface* cell) { return cell ? cell->text(QAccessible::Name) : QString(); };
    const auto cellOf = [&](const char* day) -> QAccessibleInterface* {
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (name(table->cellAt(row, column)) == QString::fromUtf8(day))
                    return table->cellAt(row, column);
            }
        }
        return nullptr;
    };
    QAccessibleInterface* tuesday = cellOf("Tuesday, 24 November 2026");
    ASSERT_NE(tuesday, nullptr);
    QAccessibleTableCellInterface* place = tuesday->tableCellInterface();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(table->cellAt(place->rowIndex(), place->columnIndex()), tuesday);
    ASSERT_EQ(place->columnHeaderCells().size(), 1);
    EXPECT_EQ(str(name(place->columnHeaderCells().first())), "Tuesday");
    EXPECT_EQ(str(table->columnDescription(place->columnIndex())), "Tuesday");
    ASSERT_EQ(table->selectedCellCount(), 1);
    EXPECT_EQ(str(name(table->selectedCells().first())), "Monday, 16 November 2026");
    press(form, u"PageUp"_s);
    EXPECT_EQ(str(grid->text(QAccessible::Name)), "October 2026");
    press(form, u"PageDown"_s);

    ASSERT_NE(tuesday->actionInterface(), nullptr);
    tuesday->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    Typist::settle();
    EXPECT_EQ(QApplication::activePopupWidget(), popUp) << "SetFocus closed the calendar";
    EXPECT_EQ(str(name(grid->focusChild())), "Tuesday, 24 November 2026");
    EXPECT_TRUE(form.reported.isEmpty()) << "SetFocus chose the day";

    QAccessibleInterface* wednesday = cellOf("Wednesday, 25 November 2026");
    ASSERT_NE(wednesday, nullptr);
    wednesday->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Typist::settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(form.reported, QStringList { u"25 Nov 2026"_s });
    EXPECT_EQ(str(form.shown()), "25 Nov 2026");
    EXPECT_TRUE(form.hasKeyboard());
}

// Qt tells of a day of the calendar (the keys on it, the day selected) by its place in Qt's table,
// which counts a row and a column of headers the calendar hides: the table's children are numbered
// so, the child at the place Qt tells of being that day, and the hidden headers' places hold nothing
// a person sees or a screen reader reads.
TEST(DayPicker, TheCalendarsDaysAreTheChildrenQtTellsOfThemBy)
{
    DayForm form;
    press(form, u"F4"_s);
    CalendarPopUp* popUp = calendarShown();
    ASSERT_NE(popUp, nullptr);
    auto* view = popUp->calendar()->findChild<QAbstractItemView*>();
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    const QAbstractItemModel* model = view->model();
    const int columns = model->columnCount() + 1; // Qt's, the hidden headers' column first
    ASSERT_EQ(grid->childCount(), (model->rowCount() + 1) * columns);
    for (int place = 0; place < grid->childCount(); ++place) {
        SCOPED_TRACE(place);
        QAccessibleInterface* child = grid->child(place);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(grid->indexOfChild(child), place);
        const int row = place / columns - 1; // the calendar's own, the weekdays' names first
        const int column = place % columns - 1;
        if (row < 0 || column < 0) {
            EXPECT_TRUE(child->state().invisible);
            EXPECT_EQ(str(child->text(QAccessible::Name)), "");
            EXPECT_EQ(child->actionInterface(), nullptr);
        } else if (row == 0) {
            EXPECT_EQ(child->role(), QAccessible::ColumnHeader);
        } else {
            EXPECT_EQ(table->cellAt(row - 1, column), child);
        }
    }
    const QModelIndex current = view->currentIndex();
    QAccessibleInterface* told = grid->child((current.row() + 1) * columns + current.column() + 1);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(grid->focusChild(), told);
    EXPECT_EQ(str(told->text(QAccessible::Name)), "Monday, 16 November 2026");
}

// The controls over the calendar's days are named as a person says them, and the year's box steps
// a year at a time as a screen reader steps it (Qt's spin box reads its step from a property the box
// lacks, and a reader then stepped a tenth of the range, 825 years): its button shows the box, one
// Increase and Return turn the calendar a year on, choosing no day, and the calendar's keys are the
// days' again (Qt had left them to nothing).
TEST(DayPicker, TheCalendarsControlsAreNamedAndTheYearStepsAYear)
{
    DayForm form;
    press(form, u"F4"_s);
    CalendarPopUp* popUp = calendarShown();
    ASSERT_NE(popUp, nullptr);
    const auto control = [&](const char* name) -> QAccessibleInterface* {
        auto* widget = popUp->calendar()->findChild<QWidget*>(QString::fromLatin1(name));
        return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    };
    const struct {
        const char* control; // as Qt names it
        const char* name;
    } controls[] = {
        { "qt_calendar_prevmonth", "Previous month" },
        { "qt_calendar_nextmonth", "Next month" },
        { "qt_calendar_monthbutton", "November" },
        { "qt_calendar_yearbutton", "2026" },
        { "qt_calendar_yearedit", "Year" },
    };
    for (const auto& c : controls) {
        QAccessibleInterface* node = control(c.control);
        ASSERT_NE(node, nullptr) << c.control;
        EXPECT_EQ(str(node->text(QAccessible::Name)), c.name);
    }

    control("qt_calendar_yearbutton")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    auto* box = popUp->calendar()->findChild<QSpinBox*>(u"qt_calendar_yearedit"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, kPatientMs));
    QAccessibleValueInterface* year = control("qt_calendar_yearedit")->valueInterface();
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->currentValue().toInt(), 2026);
    // The bridge's Increase: the value a step on.
    ASSERT_EQ(year->minimumStepSize().toDouble(), 1.0);
    year->setCurrentValue(year->currentValue().toInt() + 1);
    press(form, u"Return"_s);
    EXPECT_EQ(popUp->calendar()->yearShown(), 2027);
    EXPECT_EQ(popUp->calendar()->monthShown(), 11);
    EXPECT_EQ(QApplication::activePopupWidget(), popUp);
    EXPECT_TRUE(form.reported.isEmpty());
    press(form, u"Right"_s);
    press(form, u"Return"_s);
    EXPECT_EQ(form.reported, QStringList { u"17 Nov 2027"_s });
}

// A month chosen from the menu of the month's button turns the calendar to it and leaves it open,
// its keys its own, choosing no day: by the screen reader's press of the item, and by the pointer
// after it (the menu's choice had closed every pop-up open, the calendar too, once a screen reader
// had opened it).
TEST(DayPicker, AMonthChosenFromItsMenuTurnsTheCalendarThere)
{
    DayForm form;
    press(form, u"F4"_s);
    CalendarPopUp* popUp = calendarShown();
    ASSERT_NE(popUp, nullptr);
    auto* button = popUp->calendar()->findChild<QToolButton*>(u"qt_calendar_monthbutton"_s);
    ASSERT_NE(button, nullptr);
    QMenu* menu = button->menu();
    const struct {
        bool reader; // else the pointer
        const char* month;
        int shown;
    } ways[] = { { true, "March", 3 }, { false, "January", 1 } };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.month);
        // The menu runs its own loop: the month is chosen from inside it.
        QTimer choose;
        QObject::connect(&choose, &QTimer::timeout, [&] {
            if (!menu->isVisible())
                return;
            choose.stop();
            const QList<QAction*> items = menu->actions();
            const auto item = std::find_if(
                items.begin(), items.end(), [&](QAction* a) { return a->text() == QString::fromUtf8(way.month); });
            if (item == items.end())
                menu->close();
            else if (way.reader)
                QAccessible::queryAccessibleInterface(*item)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
            else
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*item).center());
        });
        choose.start(10);
        QTimer::singleShot(kPatientMs, menu, [menu] { menu->close(); }); // never left open by a failure
        if (way.reader)
            QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
                QAccessibleActionInterface::showMenuAction());
        else
            QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !choose.isActive() && !menu->isVisible(); }, kPatientMs));
        Typist::settle();
        EXPECT_EQ(QApplication::activePopupWidget(), popUp) << "the calendar closed";
        EXPECT_EQ(popUp->calendar()->monthShown(), way.shown);
        EXPECT_EQ(popUp->calendar()->yearShown(), 2026);
    }
    EXPECT_TRUE(form.reported.isEmpty());
    EXPECT_EQ(str(form.shown()), "16 Nov 2026");
    press(form, u"Escape"_s);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(form.hasKeyboard());
}

// A cell a screen reader asked for while the calendar still showed the weeks' numbers (as it is set
// up, its first selection announced) stays the day it was made for once they are hidden: every day
// is named once, in order, at the place it has among the children, and pressed it chooses that day.
TEST(DayPicker, TheCalendarsDaysKeepTheirNamesWhenItsWeeksNumbersGo)
{
    TestWindow window;
    auto* calendar = window.add(new QCalendarWidget);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    calendar->setSelectedDate(QDate(2026, 11, 16));
    window.open();
    auto* view = calendar->findChild<QAbstractItemView*>();
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(grid, nullptr);
    QList<QAccessibleInterface*> before;
    for (int i = 0; i < grid->childCount(); ++i)
        before.append(grid->child(i));

    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 7);
    ASSERT_EQ(grid->childCount(), 8 * 8); // the hidden headers' row and column too
    const QDate first(2026, 10, 26); // the Monday the month's first week begins on
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < 7; ++column) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            ASSERT_NE(cell, nullptr);
            const QDate day = first.addDays(7 * row + column);
            EXPECT_EQ(
                str(cell->text(QAccessible::Name)), str(calendar->locale().toString(day, u"dddd, d MMMM yyyy"_s)));
            const int index = grid->indexOfChild(cell);
            EXPECT_EQ(grid->child(index), cell) << "row " << row << ", column " << column;
        }
    }
    for (QAccessibleInterface* cell : std::as_const(before)) {
        if (const int index = grid->indexOfChild(cell); index >= 0) {
            EXPECT_EQ(grid->child(index), cell);
        }
    }
    QDate chosen;
    QObject::connect(calendar, &QCalendarWidget::activated, [&chosen](QDate day) { chosen = day; });
    table->cellAt(3, 0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Typist::settle();
    EXPECT_EQ(chosen, QDate(2026, 11, 16));
}
