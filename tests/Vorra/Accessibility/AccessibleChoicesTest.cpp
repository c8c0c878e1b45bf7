// Choosing and stepping as assistive technology and the keyboard do it: a combo box's choice made
// through its list, a menu item that answers before it acts, the date field as one text, the
// stepper as one spin button, a segment group as one stop, and a report's tables read cell by cell.
#include "Accessibility/PaintedTables.h"
#include "Fields/DayPicker.h"
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/SegmentPicker.h"
#include "Focus/TableFocus.h"
#include "SettingsView/Stepper.h"
#include "Views/Row.h"
#include "Vorra/WidgetTesting.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt keeps and frees the interface, so callers hold the pointer without deleting it.
QAccessibleInterface* interfaceOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Checks that the action is offered before doing it, since `doAction` reports nothing back. Events
// are processed afterwards because an action may be carried out from the event loop, after the
// call has returned.
void perform(QAccessibleInterface* node, const QString& action)
{
    ASSERT_TRUE(node->actionInterface()->actionNames().contains(action)) << qPrintable(action);
    node->actionInterface()->doAction(action);
    QApplication::processEvents();
}

// A node without a text interface gives an empty text, so a comparison with the expected words
// fails instead of crashing.
QString shownText(QAccessibleInterface* node)
{
    return node->textInterface() ? node->textInterface()->text(0, node->textInterface()->characterCount()) : QString();
}

// Two small tables painted by one widget, as a report draws them.
class TwoTables : public QWidget, public PaintedTables {
public:
    TwoTables()
    {
        setMinimumSize(200, 80);
        new TableFocus(this);
    }

    // Each table is a title, its column headings and its rows. The two differ in row count and
    // share no cell text, so a cell's text tells which table it is in.
    QList<Table> accessibleTables() const override
    {
        return { { u"Months"_s, { u"Month"_s, u"Income"_s },
                     { { u"April"_s, u"₹100.00"_s }, { u"May"_s, u"₹0.00"_s } } },
            { u"Net"_s, { u"Tax"_s, u"Amount"_s }, { { u"IGST"_s, u"₹18.00"_s } } } };
    }
};

} // namespace

TEST(AccessibleChoices, AComboBoxIsNamedByItsLabelAndItsListCommitsAChoiceAsAClick)
{
    TestWindow window;
    auto* picker = new PopUpPicker(200);
    for (const auto& [text, tag] : { std::pair { u"India"_s, u"IN"_s }, std::pair { u"United States"_s, u"US"_s },
             std::pair { u"Germany"_s, u"DE"_s } })
        picker->addTagged(text, tag);
    // The picker gets no accessible name of its own, so the "Country" expected below can come only
    // from the row's label.
    window.add(new Row(u"Country"_s, 100, picker));
    window.open();
    // QComboBox emits `activated` for a user's choice, not for a change made by the program. The
    // spy thus shows that choices through the interface count as the user's.
    QSignalSpy chosen(picker, &QComboBox::activated);

    QAccessibleInterface* combo = interfaceOf(picker);
    EXPECT_EQ(combo->role(), QAccessible::ComboBox);
    EXPECT_EQ(combo->text(QAccessible::Name), u"Country"_s);
    // The first item added to an empty combo box becomes the current one.
    EXPECT_EQ(shownText(combo), u"India"_s);
    // The list is reachable while the pop-up is still closed.
    QAccessibleInterface* choices = combo->child(0);
    ASSERT_TRUE(choices);
    EXPECT_EQ(choices->role(), QAccessible::List);
    EXPECT_EQ(choices->text(QAccessible::Name), u"Country"_s);
    // An assertion, as the lines below go straight to children by index.
    ASSERT_EQ(choices->childCount(), 3);
    EXPECT_EQ(choices->child(1)->text(QAccessible::Name), u"United States"_s);

    // An item's press: chosen, reported and shown, as a click on the row.
    perform(choices->child(1), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picker->currentTag(), u"US"_s);
    ASSERT_EQ(chosen.size(), 1);
    // The signal carries the row, counted from 0: India 0, United States 1, Germany 2.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_EQ(shownText(combo), u"United States"_s);
    EXPECT_TRUE(choices->child(1)->state().selected);

    // The list's row selection does the same.
    ASSERT_TRUE(choices->tableInterface());
    EXPECT_TRUE(choices->tableInterface()->selectRow(2));
    QApplication::processEvents();
    EXPECT_EQ(picker->currentTag(), u"DE"_s);
    ASSERT_EQ(chosen.size(), 2);
    // Selecting row 2 replaced row 1 instead of adding to it.
    EXPECT_EQ(choices->tableInterface()->selectedRows(), QList<int> { 2 });

    // Opened as a click opens it, the combo box takes the keyboard; a choice closes the pop-up.
    perform(combo, QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(picker->view()->isVisible());
    EXPECT_TRUE(combo->state().expanded);
    perform(choices->child(0), QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(picker->view()->isVisible());
    EXPECT_TRUE(picker->hasFocus());
    EXPECT_EQ(picker->currentTag(), u"IN"_s);
    // Opening the pop-up reported nothing; the third signal is the press on India.
    EXPECT_EQ(chosen.size(), 3);
}

TEST(AccessibleChoices, AMenuItemAnswersBeforeItActsAndAPopUpMenuIsNamedByItsButton)
{
    TestWindow window;
    auto* button = window.add(new QToolButton);
    button->setText(u"…"_s);
    // The button shows only "…", so this name is what can be spoken. The menu has no title and is
    // expected to take the same name.
    button->setAccessibleName(u"More actions"_s);
    auto* menu = new QMenu(button);
    button->setMenu(menu);
    int ran = 0;
    QAction* item = menu->addAction(u"Save &PDF…"_s, [&ran] { ++ran; });
    window.open();

    // A dialog with a loop of its own opened from the item would otherwise hold the caller.
    QAccessibleInterface* node = interfaceOf(item);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role(), QAccessible::MenuItem);
    // The "&" marks the shortcut letter and must not be part of the name.
    EXPECT_EQ(node->text(QAccessible::Name), u"Save PDF…"_s);
    EXPECT_EQ(node->parent()->object(), menu);
    // Called directly, not through `perform`, which processes events and would hide the delay. The
    // count must still be 0 when the call returns and become 1 once the event loop runs.
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(ran, 0);
    QApplication::processEvents();
    EXPECT_EQ(ran, 1);

    // `popup` returns at once where `exec` would wait for a choice, so the name can be read while
    // the menu is open.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    QApplication::processEvents();
    EXPECT_EQ(interfaceOf(menu)->text(QAccessible::Name), u"More actions"_s);
    menu->close();
}

TEST(AccessibleChoices, ADateFieldIsOneTextStopReadAsItShows)
{
    TestWindow window;
    // The check boxes on either side show where Tab enters the field and where it leaves it.
    auto* before = window.add(new QCheckBox(u"Before"_s));
    auto* picker = window.add(new DayPicker);
    picker->setAccessibleName(u"Date"_s);
    picker->setDay(Day(2026, 11, 17));
    auto* after = window.add(new QCheckBox(u"After"_s));
    window.open();
    QSignalSpy chosen(picker, &DayPicker::dayChosen);

    QAccessibleInterface* date = interfaceOf(picker);
    EXPECT_EQ(date->role(), QAccessible::EditableText);
    // No children and no value interface: the field is presented as one plain text, not as a spin
    // box with parts.
    EXPECT_EQ(date->childCount(), 0);
    EXPECT_EQ(date->valueInterface(), nullptr);
    EXPECT_EQ(shownText(date), u"17 Nov 2026"_s);

    // Tab comes in on the day, Right selects the month, Tab leaves the field.
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(picker->hasFocus());
    QTest::keyClick(picker, Qt::Key_Right);
    int start = 0;
    int end = 0;
    // The end is exclusive: in "17 Nov 2026" the month runs from 3 to 6.
    date->textInterface()->selection(0, &start, &end);
    EXPECT_EQ(date->textInterface()->text(start, end), u"Nov"_s);
    // One Tab from the month goes to the next widget, not on to the year.
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());

    // A date set through the interface is the date typed.
    date->editableTextInterface()->replaceText(0, date->textInterface()->characterCount(), u"3 Dec 2026"_s);
    QApplication::processEvents();
    // The whole text was replaced, so day and month both change, from 17 November to 3 December.
    EXPECT_EQ(picker->day(), Day(2026, 12, 3));
    // Only the last report is compared, so the number of reports on the way is left open.
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_EQ(chosen.last().at(0).value<Day>(), Day(2026, 12, 3));
}

// While a date is typed the field reads as the keys typed, in place of the parts they stand for,
// never as a day made up on the way (the «20» of «2026» read as 2020); the day is chosen once, as
// the typing ends.
TEST(AccessibleChoices, ADateBeingTypedReadsAsTyped)
{
    TestWindow window;
    auto* picker = window.add(new DayPicker);
    picker->setAccessibleName(u"Date"_s);
    // Day 20 differs from the 18 typed below, while month and year are the same. A part not typed
    // yet therefore still shows its old value, and the end result is a real change.
    picker->setDay(Day(2026, 11, 20));
    auto* after = window.add(new QCheckBox(u"After"_s));
    window.open();
    picker->setFocus(Qt::TabFocusReason);
    // Made after the day is set and the focus is in, so it records only what the typing causes.
    QSignalSpy chosen(picker, &DayPicker::dayChosen);

    QAccessibleInterface* date = interfaceOf(picker);
    QStringList heard;
    for (const QChar key : u"18 Nov 2026"_s) {
        QTest::keyClick(picker, key.toLatin1());
        // Both ways of reading the field, its value and its text, must agree after each key.
        heard.append(date->text(QAccessible::Value));
        EXPECT_EQ(shownText(date), heard.last());
    }
    // One entry for each of the 11 keys. The first key turns day 20 into "1" and the second makes
    // it "18"; a space only moves on to the next part, so the text repeats. Then "N" stands in for
    // the month until "Nov" is complete, and "2" for the year until "2026" is.
    EXPECT_EQ(heard,
        (QStringList { u"1 Nov 2026"_s, u"18 Nov 2026"_s, u"18 Nov 2026"_s, u"18 N 2026"_s, u"18 No 2026"_s,
            u"18 Nov 2026"_s, u"18 Nov 2026"_s, u"18 Nov 2"_s, u"18 Nov 20"_s, u"18 Nov 202"_s, u"18 Nov 2026"_s }));
    // The text already reads as the full date, yet no day is reported until Tab ends the typing.
    EXPECT_EQ(chosen.count(), 0);
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(date->text(QAccessible::Value), u"18 Nov 2026"_s);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.last().at(0).value<Day>(), Day(2026, 11, 18));
}

TEST(AccessibleChoices, AStepperIsOneSpinButtonWithItsNumber)
{
    TestWindow window;
    auto* before = window.add(new QCheckBox(u"Before"_s));
    auto* stepper = window.add(new Stepper(0, 90));
    stepper->setValue(15);
    // The name is a fixed text and does not follow the number; the current number is read from the
    // value interface.
    stepper->setAccessibleName(u"Payment due in 15 days"_s);
    window.open();
    QSignalSpy stepped(stepper, &Stepper::stepped);
    // The caller keeps the number.
    QObject::connect(stepper, &Stepper::stepped, stepper, &Stepper::setValue);

    QAccessibleInterface* spin = interfaceOf(stepper);
    EXPECT_EQ(spin->role(), QAccessible::SpinBox);
    EXPECT_EQ(spin->childCount(), 0);
    ASSERT_TRUE(spin->valueInterface());
    EXPECT_EQ(spin->valueInterface()->currentValue().toInt(), 15);
    EXPECT_EQ(spin->valueInterface()->maximumValue().toInt(), 90);
    // Setting a value jumps straight from 15 to 20 instead of pressing the button five times.
    spin->valueInterface()->setCurrentValue(20);
    QApplication::processEvents();
    EXPECT_EQ(stepper->value(), 20);
    perform(spin, QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(stepper->value(), 19);
    // Two reports: one for the jump to 20 and one for the step down to 19.
    ASSERT_EQ(stepped.size(), 2);

    // One stop of the Tab key, where Up and Down step; past the range nothing moves.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(stepper->hasFocus());
    QTest::keyClick(stepper, Qt::Key_Up);
    EXPECT_EQ(stepper->value(), 20);
    spin->valueInterface()->setCurrentValue(500);
    QApplication::processEvents();
    // A number beyond the range is brought to its end: 500 becomes the maximum, 90.
    EXPECT_EQ(stepper->value(), 90);
}

TEST(AccessibleChoices, ASegmentGroupIsOneNamedStopWhoseArrowsChoose)
{
    TestWindow window;
    auto* before = window.add(new QCheckBox(u"Before"_s));
    auto* segments = new SegmentPicker;
    segments->setItems({ u"All"_s, u"Unbilled"_s, u"Billed"_s });
    segments->setSelection(0);
    window.add(new Row(u"Show"_s, 80, segments));
    auto* after = window.add(new QCheckBox(u"After"_s));
    window.open();
    // The picker reports a choice and the owner sets it, so the test plays the owner's part here.
    QObject::connect(segments, &SegmentPicker::selectionChosen, segments, &SegmentPicker::setSelection);

    // As with the combo box, the name comes from the row's label.
    EXPECT_EQ(interfaceOf(segments)->text(QAccessible::Name), u"Show"_s);
    QTest::keyClick(before, Qt::Key_Tab);
    // Tab enters at the selected segment, here the first.
    ASSERT_TRUE(segments->segment(0)->hasFocus());
    QTest::keyClick(segments->segment(0), Qt::Key_Right);
    EXPECT_TRUE(segments->segment(1)->hasFocus());
    // The arrow moves focus and selection together, from "All" to "Unbilled".
    EXPECT_EQ(segments->selection(), 1);
    EXPECT_TRUE(interfaceOf(segments->segment(1))->state().checked);
    // Tab leaves the group even though a third segment follows.
    QTest::keyClick(segments->segment(1), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    // Coming back, the focus lands on the selected segment, not on the last one, which is nearest
    // to the check box.
    EXPECT_TRUE(segments->segment(1)->hasFocus());
}

TEST(AccessibleChoices, EachPaintedTableIsOneStopReadCellByCell)
{
    TestWindow window;
    auto* before = window.add(new QCheckBox(u"Before"_s));
    auto* tables = window.add(new TwoTables);
    auto* after = window.add(new QCheckBox(u"After"_s));
    window.open();
    QAccessibleInterface* node = interfaceOf(tables);
    // Asks for the focused cell anew at each call, as it changes with every key. The text is empty
    // when no cell has the focus.
    const auto focusedCell = [&] {
        QAccessibleInterface* cell = node->focusChild();
        return cell ? cell->text(QAccessible::Name) : QString();
    };

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(tables->hasFocus());
    // The widget holds the keyboard focus, but its own node must not claim it: the table and cell
    // inside do, so a reader speaks the cell and not the frame around it.
    EXPECT_FALSE(node->state().focused);
    // Reading starts at the first cell of the body, not at the heading "Month".
    EXPECT_EQ(focusedCell(), u"April"_s);
    EXPECT_TRUE(node->child(0)->state().focused);
    QTest::keyClick(tables, Qt::Key_Right);
    EXPECT_EQ(focusedCell(), u"₹100.00"_s);
    QTest::keyClick(tables, Qt::Key_Down);
    // Down keeps the column: from April's income to May's.
    EXPECT_EQ(focusedCell(), u"₹0.00"_s);
    QTest::keyClick(tables, Qt::Key_Tab);
    // Tab goes to the first cell of the second table within the same widget; the next Tab leaves
    // the widget.
    EXPECT_EQ(focusedCell(), u"IGST"_s);
    EXPECT_TRUE(node->child(1)->state().focused);
    QTest::keyClick(tables, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
}

TEST(AccessibleChoices, AFieldsFrameLeavesTheFocusAndTheAmountToItsBox)
{
    TestWindow window;
    auto* name = new KField(u"As it should appear on invoices"_s);
    window.add(new Row(u"Business name"_s, 120, name));
    auto* amount = new MoneyField(u"INR"_s, u"0.00"_s);
    window.add(new Row(u"Amount"_s, 120, amount));
    window.open();
    // The amount is given in hundredths: 123450 stands for ₹1,234.50.
    amount->setValue(123450);

    name->lineEdit()->setFocus();
    EXPECT_TRUE(interfaceOf(name->lineEdit())->state().focused);
    // Only the inner line edit reports the focus, so one field is not announced as two focused
    // things.
    EXPECT_FALSE(interfaceOf(name)->state().focused);
    // The formatted amount describes the inner box, where the focus lands; on the frame as well it
    // would be there twice.
    EXPECT_EQ(interfaceOf(amount)->text(QAccessible::Description), QString());
    EXPECT_EQ(interfaceOf(amount->lineEdit())->text(QAccessible::Description), u"₹1,234.50"_s);
}
