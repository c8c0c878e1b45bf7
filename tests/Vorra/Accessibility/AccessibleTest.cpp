// The shared controls as assistive technology and the keyboard reach them: an accessible action
// does what a click does, a menu shows under its button, painted rows read like the row with their
// buttons pressable, and a form row's label names its input.
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Fields/RateMenu.h"
#include "Fields/SegmentPicker.h"
#include "Fields/Switch.h"
#include "Focus/RowFocus.h"
#include "Pieces/ClickArea.h"
#include "Presses/RowActions.h"
#include "Theme/Theme.h"
#include "Views/Row.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Runs an accessible action and lets the event loop carry it out.
void act(QAccessibleInterface* node, const QString& action)
{
    ASSERT_TRUE(node->actionInterface()->actionNames().contains(action)) << qPrintable(action);
    node->actionInterface()->doAction(action);
    QApplication::processEvents();
}

QAccessibleInterface* childNamed(QAccessibleInterface* node, const QString& name)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

// Rows of texts; every row but the last has an "Open" button at its right, and a click on the row
// itself chooses it.
class OpenButtons : public QListView, public RowActions {
public:
    OpenButtons()
    {
        setModel(new QStringListModel({ u"Chai Point"_s, u"Saffron Labs"_s, u"Monsoon Tea"_s }, this));
        setFocusPolicy(Qt::TabFocus);
        m_focus = new RowFocus(this);
    }

    bool isRowPressable(const QModelIndex&) const override { return true; }
    void pressRow(const QModelIndex& index) override { pressed.append(index.row() * 10 - 1); }
    QList<Button> rowButtons(const QModelIndex& index, const QRect& rowRect) const override
    {
        if (index.row() == model()->rowCount() - 1)
            return {};
        return { { u"Open"_s, QRect(rowRect.right() - 60, rowRect.top() + 1, 50, rowRect.height() - 2) } };
    }
    void pressButton(const QModelIndex& index, int button) override { pressed.append(index.row() * 10 + button); }

    QList<int> pressed; // row × 10 + button, or row × 10 − 1 for the row itself

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QListView::paintEvent(event);
        QPainter painter(viewport());
        m_focus->paint(painter);
    }

private:
    RowFocus* m_focus;
};

} // namespace

TEST(Accessible, EveryButtonsActionDoesWhatAClickDoes)
{
    TestWindow window;
    auto* segments = window.add(new SegmentPicker);
    segments->setItems({ u"Month"_s, u"Quarter"_s, u"Year"_s });
    segments->setSelection(0);
    auto* onOff = window.add(new Switch);
    auto* box = window.add(new QCheckBox(u"Registered for GST"_s));
    auto* split = window.add(new QToolButton);
    split->setText(u"New expense"_s);
    split->setPopupMode(QToolButton::MenuButtonPopup);
    split->setMenu(new QMenu(split));
    split->menu()->addAction(u"New Mileage Trip"_s);
    window.open();
    QSignalSpy chosen(segments, &SegmentPicker::selectionChosen);
    QSignalSpy switched(onOff, &QAbstractButton::clicked);
    QSignalSpy ticked(box, &QAbstractButton::clicked);

    // A segment is a radio button in a group; its press is a click the caller hears of.
    EXPECT_EQ(accessible(segments)->role(), QAccessible::Grouping);
    QAccessibleInterface* quarter = accessible(segments->segment(1));
    EXPECT_EQ(quarter->role(), QAccessible::RadioButton);
    EXPECT_EQ(quarter->text(QAccessible::Name), u"Quarter"_s);
    EXPECT_TRUE(accessible(segments->segment(0))->state().checked);
    act(quarter, QAccessibleActionInterface::pressAction());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);

    // A switch and a check box flip as a click flips them, and say so.
    for (auto [button, spy] : { std::pair { static_cast<QAbstractButton*>(onOff), &switched },
             std::pair { static_cast<QAbstractButton*>(box), &ticked } }) {
        QAccessibleInterface* node = accessible(button);
        EXPECT_EQ(node->role(), QAccessible::CheckBox);
        const bool before = button->isChecked();
        act(node, QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(button->isChecked(), !before);
        ASSERT_EQ(spy->size(), 1);
        EXPECT_EQ(spy->at(0).at(0).toBool(), !before);
        EXPECT_EQ(node->state().checked, !before);
    }

    // A button with its menu on an arrow presses as a button and shows its menu apart.
    QSignalSpy pressed(split, &QAbstractButton::clicked);
    QAccessibleInterface* newExpense = accessible(split);
    EXPECT_EQ(newExpense->role(), QAccessible::Button);
    EXPECT_TRUE(newExpense->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    act(newExpense, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed.size(), 1);
    EXPECT_FALSE(split->menu()->isVisible());

    // A disabled button offers nothing to do.
    box->setEnabled(false);
    EXPECT_FALSE(
        accessible(box)->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
}

TEST(Accessible, AClickableAreaIsAButtonWhosePressClicks)
{
    TestWindow window;
    auto* area = window.add(new ClickArea);
    area->setAccessibleName(u"Came in, ₹0.00"_s);
    window.open();
    QSignalSpy clicked(area, &ClickArea::clicked);
    EXPECT_EQ(accessible(area)->role(), QAccessible::Button);
    act(accessible(area), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.size(), 1);
}

TEST(Accessible, AMenuShowsUnderItsButtonAndClosesOnAChoice)
{
    TestWindow window;
    auto* rate = window.add(new RateMenu(RateMenu::Rates::gst, u"GST"_s));
    window.open();
    QSignalSpy chosen(rate, &RateMenu::rateChosen);
    QAccessibleInterface* button = accessible(rate);
    EXPECT_EQ(button->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(button->text(QAccessible::Name), u"Tax rate 0%"_s);
    EXPECT_EQ(button->childCount(), 0);

    // The menu runs its own loop: look at it, and choose from it, from inside.
    bool shownAsChild = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!rate->menu()->isVisible())
            return;
        look.stop();
        shownAsChild = button->childCount() == 1 && button->child(0)->role() == QAccessible::PopupMenu
            && button->state().expanded;
        if (QAccessibleInterface* five = shownAsChild ? childNamed(button->child(0), u"5%"_s) : nullptr)
            five->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    look.start(10);
    QTimer::singleShot(kPatientMs, rate->menu(), [&] { rate->menu()->close(); }); // never left open by a failure
    act(button, QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(shownAsChild);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toLongLong(), 500);
    EXPECT_FALSE(rate->menu()->isVisible());
    EXPECT_EQ(button->childCount(), 0);
}

TEST(Accessible, PaintedRowsAreItemsWithTheirButtons)
{
    TestWindow window;
    auto* list = window.add(new OpenButtons);
    window.open();

    QAccessibleInterface* rows = accessible(list);
    EXPECT_EQ(rows->role(), QAccessible::List);
    ASSERT_EQ(rows->childCount(), 3);
    QAccessibleInterface* saffron = rows->child(1);
    EXPECT_EQ(saffron->role(), QAccessible::ListItem);
    EXPECT_EQ(saffron->text(QAccessible::Name), u"Saffron Labs"_s);
    EXPECT_EQ(saffron->parent(), rows);
    ASSERT_EQ(saffron->childCount(), 1);
    QAccessibleInterface* open = saffron->child(0);
    EXPECT_EQ(open->role(), QAccessible::Button);
    EXPECT_EQ(open->text(QAccessible::Name), u"Open"_s);
    EXPECT_EQ(open->parent(), saffron);
    EXPECT_TRUE(saffron->rect().contains(open->rect()));
    EXPECT_EQ(rows->child(2)->childCount(), 0);
    act(open, QAccessibleActionInterface::pressAction());
    act(saffron, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(list->pressed, (QList<int> { 10, 9 }));

    // The rows change: so do the items.
    static_cast<QStringListModel*>(list->model())->setStringList({ u"Only"_s });
    EXPECT_EQ(rows->childCount(), 1);
    EXPECT_EQ(rows->child(0)->text(QAccessible::Name), u"Only"_s);
}

TEST(Accessible, TheKeyboardReachesEveryRowAndButtonWithAMark)
{
    TestWindow window;
    auto* before = window.add(new QCheckBox(u"Before"_s));
    auto* list = window.add(new OpenButtons);
    auto* after = window.add(new QCheckBox(u"After"_s));
    window.resize(420, 300);
    window.open();
    const RowFocus* focus = RowFocus::of(list);
    ASSERT_TRUE(focus);

    before->setFocus();
    const QRect firstRow = list->visualRect(list->model()->index(0, 0));
    const QPoint ringTop = QPoint(firstRow.center().x(), firstRow.top() + 1);
    const QColor unmarked = pixelAt(list->viewport(), ringTop);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(std::pair(focus->row(), focus->part()), std::pair(0, -1));
    EXPECT_FALSE(sameColor(pixelAt(list->viewport(), ringTop), unmarked));
    EXPECT_TRUE(accessible(list)->child(0)->state().focused);

    // Tab goes along the row's stops, then out of the list; arrows go across and down.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(std::pair(focus->row(), focus->part()), std::pair(0, 0));
    EXPECT_TRUE(accessible(list)->child(0)->child(0)->state().focused);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(std::pair(focus->row(), focus->part()), std::pair(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Left);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->pressed, (QList<int> { 10, 9 }));
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(std::pair(focus->row(), focus->part()), std::pair(2, -1));
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(std::pair(focus->row(), focus->part()), std::pair(0, -1));
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(std::pair(focus->row(), focus->part()), std::pair(2, -1));
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_TRUE(sameColor(pixelAt(list->viewport(), ringTop), unmarked));
}

TEST(Accessible, AFormRowsLabelNamesItsInput)
{
    TestWindow window;
    auto* name = new KField(u"As it should appear on invoices"_s);
    window.add(new Row(u"Business name"_s, 120, name));
    // A field beside its menu: the one input takes the label.
    auto* amount = new MoneyField(u"INR"_s, u"0.00"_s);
    auto* beside = new QWidget;
    auto* line = new QHBoxLayout(beside);
    line->addWidget(amount);
    line->addWidget(new RateMenu(RateMenu::Rates::gst, QString()));
    auto* taxRow = window.add(new Row(QString(), 120, beside));
    // A field its maker named keeps the name.
    auto* search = new KField(u"Vendor"_s);
    search->setAccessibleName(u"Search expenses"_s);
    window.add(new Row(u"Find"_s, 120, search));
    window.open();

    EXPECT_EQ(name->lineEdit()->accessibleName(), u"Business name"_s);
    EXPECT_EQ(amount->findChild<QLineEdit*>()->accessibleName(), QString());
    taxRow->setLabel(u"GST paid"_s);
    EXPECT_EQ(amount->findChild<QLineEdit*>()->accessibleName(), u"GST paid"_s);
    EXPECT_EQ(search->lineEdit()->accessibleName(), u"Search expenses"_s);
}
