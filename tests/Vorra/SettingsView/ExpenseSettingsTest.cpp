/*
 * Drives the expenses page of the settings window with key and mouse events and checks what
 * reaches the library, then checks categoriesInUse on its own. Data is followed both ways: an edit
 * in a widget is read back from books().lib(), and a change made with changeLib is read back from
 * the widgets. After such a change settle() has to run before widgets are checked, since the views
 * redraw on the event loop. Row and button pointers are kept across redraws, so the tests also
 * rely on rows being updated in place.
 */
#include "SettingsTestSupport.h"

#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Fields/PopUpPicker.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "SettingsView/CategoriesSection.h"
#include "SettingsView/RulesSection.h"

#include <QCheckBox>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {
// Gives the rows in the order a user sees them, top to bottom, so that rows[i] can be matched with
// entry i of the library.
QList<QWidget*> rowsOf(QWidget* stack, const char* name)
{
    QList<QWidget*> rows;
    // Only direct children count, which keeps out widgets of the same name deeper down. isHidden()
    // looks at the row's own flag, so a row still counts when just its parent is not shown.
    for (QWidget* row : stack->findChildren<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        if (!row->isHidden())
            rows.append(row);
    // Children come in the order they were added to the parent, which need not be their order on
    // screen. The y values can be compared because the rows share one parent, but they are right
    // only once the layout has run.
    std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return rows;
}
} // namespace

TEST_F(SettingsTest, CategoriesAreEditedInPlaceAndOnlyUnusedOnesRemoved)
{
    Library library;
    library.categories = { Category(u"Travel"_s, u"airplane"_s, u"1E4A66"_s, true),
        Category(u"Meals"_s, u"fork.knife"_s, u"B5462F"_s, true) };
    // The one expense names Meals, so Travel is free to go and Meals is not.
    Expense lunch;
    lunch.categoryID = library.categories[1].id;
    library.expenses.append(lunch);
    m_model->books().setLib(library);
    openSettings(expensesPage);
    QWidget* stack = find<QWidget>(u"categoryRows"_s);
    QList<QWidget*> rows = rowsOf(stack, "categoryRow");
    ASSERT_EQ(rows.size(), 2);
    auto* travelRemove = rows[0]->findChild<QToolButton*>(u"removeCategory"_s);
    auto* mealsRemove = rows[1]->findChild<QToolButton*>(u"removeCategory"_s);
    EXPECT_TRUE(travelRemove->isEnabled());
    EXPECT_FALSE(mealsRemove->isEnabled());
    EXPECT_EQ(mealsRemove->toolTip(), u"Categories in use can’t be removed"_s);
    // The tooltip is the same on both buttons, so it says nothing about whether removal is
    // possible; only the enabled state does.
    EXPECT_EQ(travelRemove->toolTip(), u"Categories in use can’t be removed"_s);

    // A name typed keystroke by keystroke, the checkbox, and the focus staying in the field.
    auto* name = rows[0]->findChild<KField*>(u"categoryName"_s);
    name->lineEdit()->setFocus();
    // Position 6 is the end of "Travel", so the keys give "Travel & stay" wherever the cursor
    // stood before.
    name->lineEdit()->setCursorPosition(6);
    QTest::keyClicks(name->lineEdit(), u" & stay"_s);
    settle();
    EXPECT_EQ(m_model->books().lib().categories[0].name, u"Travel & stay"_s);
    EXPECT_TRUE(name->lineEdit()->hasFocus());
    QTest::mouseClick(rows[0]->findChild<QCheckBox*>(u"claimsTax"_s), Qt::LeftButton);
    EXPECT_FALSE(m_model->books().lib().categories[0].claimsTax);

    // Once no expense names it, the category can go; rules naming it stay.
    m_model->books().changeLib([](Library& l) { l.expenses[0].categoryID.reset(); });
    settle();
    // This is the button fetched before the change: its row was updated, not replaced.
    EXPECT_TRUE(mealsRemove->isEnabled());
    QTest::mouseClick(travelRemove, Qt::LeftButton);
    settle();
    // Stops the test here on a wrong count, before categories[0] could reach past the end of the
    // list.
    ASSERT_EQ(m_model->books().lib().categories.size(), 1);
    EXPECT_EQ(m_model->books().lib().categories[0].name, u"Meals"_s);
    EXPECT_EQ(rowsOf(stack, "categoryRow").size(), 1);

    // Two additions: two new categories with their defaults and ids of their own, at the end.
    QTest::mouseClick(find<QAbstractButton>(u"addCategory"_s), Qt::LeftButton);
    // The second click comes before any redraw, so each addition has to build on the library
    // itself and not on the rows on screen.
    QTest::mouseClick(find<QAbstractButton>(u"addCategory"_s), Qt::LeftButton);
    settle();
    const QList<Category>& categories = m_model->books().lib().categories;
    ASSERT_EQ(categories.size(), 3);
    // Meals keeps index 0, so the new categories stand at 1 and 2.
    for (int i : { 1, 2 }) {
        EXPECT_EQ(categories[i].name, u"New category"_s);
        EXPECT_EQ(categories[i].symbol, u"tag"_s);
        EXPECT_EQ(categories[i].colorHex, u"7D7466"_s);
        EXPECT_TRUE(categories[i].claimsTax);
    }
    // Expenses and rules refer to a category by id, so two categories with equal names must still
    // differ there.
    EXPECT_NE(categories[1].id, categories[2].id);
    EXPECT_EQ(rowsOf(stack, "categoryRow").size(), 3);

    m_model->books().changeLib([](Library& l) { l.categories.clear(); });
    settle();
    // With no categories the empty stack is hidden, but the add button stays, or there would be no
    // way to begin again. The rule picker keeps just its heading item.
    EXPECT_FALSE(stack->isVisible());
    EXPECT_TRUE(find<QWidget>(u"addCategory"_s)->isVisible());
    EXPECT_EQ(find<PopUpPicker>(u"ruleCategory"_s)->count(), 1);
}

TEST_F(SettingsTest, RulesAreAddedAsTypedUnderTheChosenCategory)
{
    Library library;
    library.categories = { Category(u"Travel"_s, u"airplane"_s, u"1E4A66"_s, true),
        Category(u"Fuel"_s, u"car"_s, u"1F5C4A"_s, false) };
    m_model->books().setLib(library);
    openSettings(expensesPage);
    auto* section = find<RulesSection>(u"rulesSection"_s);
    auto* text = child<KField>(section, u"newRule"_s);
    auto* picker = child<PopUpPicker>(section, u"ruleCategory"_s);
    auto* add = child<VorraButton>(section, u"addRule"_s);
    EXPECT_EQ(picker->itemText(0), u"Category"_s);
    // Item 0 is the heading "Category", so category i of the library is item i + 1: two categories
    // make three items, and Fuel, at index 1, is item 2.
    EXPECT_EQ(picker->count(), 3);
    EXPECT_FALSE(add->isEnabled());

    // Text alone is not enough: a category has to be chosen as well.
    typeInto(text->lineEdit(), u"  "_s);
    EXPECT_FALSE(add->isEnabled());
    picker->setCurrentIndex(2);
    // Setting the index in code is not a user's choice, so the signal for one is sent by hand.
    emit picker->activated(2);
    // Two spaces count as text. The rule stores them untrimmed.
    EXPECT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    settle();
    ASSERT_EQ(m_model->books().lib().rules.size(), 1);
    EXPECT_EQ(m_model->books().lib().rules[0].contains, u"  "_s);
    EXPECT_EQ(m_model->books().lib().rules[0].categoryID, library.categories[1].id);
    EXPECT_TRUE(m_model->books().lib().rules[0].vendor.isEmpty());
    // Adding empties the text, which disables the button again, but keeps the category, so the
    // next rule needs typing only.
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(picker->currentText(), u"Fuel"_s);

    // The same text twice under the kept category: two rules, in order, at the end.
    for (int i = 0; i < 2; ++i) {
        typeInto(text->lineEdit(), u" Shell PUMP "_s);
        QTest::mouseClick(add, Qt::LeftButton);
    }
    settle();
    const QList<CategoryRule>& rules = m_model->books().lib().rules;
    ASSERT_EQ(rules.size(), 3);
    EXPECT_EQ(rules[2].contains, u" Shell PUMP "_s);
    // Rules with equal text and category are still told apart by id.
    EXPECT_NE(rules[1].id, rules[2].id);
    QList<QWidget*> rows = rowsOf(find<QWidget>(u"ruleRows"_s), "ruleRow");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1]->findChild<ThemedLabel*>()->text(), u"“ Shell PUMP ” → Fuel"_s);

    // A renamed category shows in the lines and the picker; a removed one leaves the arrow.
    m_model->books().changeLib([](Library& l) { l.categories[1].name = u"Fuel & oil"_s; });
    settle();
    EXPECT_EQ(rows[1]->findChild<ThemedLabel*>()->text(), u"“ Shell PUMP ” → Fuel & oil"_s);
    EXPECT_EQ(picker->itemText(2), u"Fuel & oil"_s);
    m_model->books().changeLib([](Library& l) { l.categories.removeLast(); });
    settle();
    // Removing Fuel leaves its rules in place. Their id now finds no category, so the line ends
    // after the arrow and its space.
    EXPECT_EQ(rows[1]->findChild<ThemedLabel*>()->text(), u"“ Shell PUMP ” → "_s);
    // The chosen category is still the section's own: a rule can still be added under its id.
    typeInto(text->lineEdit(), u"bp"_s);
    EXPECT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    // The test's own library copy still holds Fuel's id after the model has dropped the category.
    EXPECT_EQ(m_model->books().lib().rules.last().categoryID, library.categories[1].id);

    // There are four rules by now, and rows[0] is still the one with two spaces. Removing it
    // leaves three and moves the first " Shell PUMP " to index 0.
    QTest::mouseClick(rows[0]->findChild<QToolButton*>(u"removeRule"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(m_model->books().lib().rules.size(), 3);
    EXPECT_EQ(m_model->books().lib().rules[0].contains, u" Shell PUMP "_s);
}

TEST_F(SettingsTest, ReceiptDatesAndMileageRate)
{
    openSettings(expensesPage);
    auto* order = find<PopUpPicker>(u"receiptDateOrder"_s);
    ASSERT_EQ(order->count(), 3);
    EXPECT_EQ(order->itemText(1), u"Month / day / year"_s);
    order->setCurrentIndex(1);
    emit order->activated(1);
    EXPECT_EQ(business().receiptDateOrder, DateOrder::mdy);

    auto* rate = find<MoneyField>(u"mileageRate"_s);
    // New books start at 1000 minor units, shown as 10.00.
    EXPECT_EQ(rate->lineEdit()->text(), u"10.00"_s);
    rate->lineEdit()->selectAll();
    // A negative rate is refused: the rate stays as it was.
    typeInto(rate->lineEdit(), u"-12.50"_s);
    EXPECT_EQ(business().mileageRateMinor, 1000);
    rate->lineEdit()->selectAll();
    typeInto(rate->lineEdit(), u"12.50"_s);
    // 12.50 is stored as 12 × 100 + 50 = 1250 minor units.
    EXPECT_EQ(business().mileageRateMinor, 1250);
    rate->lineEdit()->selectAll();
    QTest::keyClick(rate->lineEdit(), Qt::Key_Backspace);
    // An emptied field means a rate of zero. After the focus leaves, zero still shows as an empty
    // box with a placeholder, not as typed text.
    EXPECT_EQ(business().mileageRateMinor, 0);
    rate->lineEdit()->clearFocus();
    settle();
    EXPECT_TRUE(rate->lineEdit()->text().isEmpty());
    EXPECT_EQ(rate->lineEdit()->placeholderText(), u"0.00"_s);

    auto* unit = find<PopUpPicker>(u"distanceUnit"_s);
    unit->setCurrentIndex(1);
    emit unit->activated(1);
    EXPECT_EQ(business().distanceUnit, u"mi"_s);
    EXPECT_EQ(business().mileageRateMinor, 0);
    changeBusiness([](Business& b) { b.distanceUnit = u"furlong"_s; });
    // A unit the picker does not list selects nothing, rather than falling back to the first item.
    EXPECT_EQ(unit->currentIndex(), -1);
}

TEST(CategoriesInUse, FindsEveryCategoryAnExpenseNamesWhereverItStands)
{
    const QUuid travel = QUuid::createUuid(), meals = QUuid::createUuid(), unused = QUuid::createUuid();
    RecordList<Expense> expenses;
    // Covers a repeated category, an expense without one, an id not asked about, and a match in
    // last place, which a search that stopped early would miss.
    for (const std::optional<QUuid>& category : { std::optional(travel), std::optional(travel), std::optional<QUuid>(),
             std::optional(QUuid::createUuid()), std::optional(meals) }) {
        Expense expense;
        expense.categoryID = category;
        expenses.append(expense);
    }
    // The result holds only ids that were asked about: the random one is left out although an
    // expense names it, and Travel, named twice, appears once.
    EXPECT_EQ(categoriesInUse({ travel, meals, unused }, expenses), (QSet<QUuid> { travel, meals }));
    EXPECT_EQ(categoriesInUse({ meals }, expenses), QSet<QUuid> { meals });
    EXPECT_TRUE(categoriesInUse({}, expenses).isEmpty());
}
