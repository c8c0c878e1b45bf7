#include "AppModel/ExpenseActions.h"
#include "ExpensesTestSupport.h"

#include "ExpensesView/ExpenseListView.h"
#include "ExpensesView/ExpenseRowDelegate.h"
#include "Fields/SearchField.h"
#include "Fields/SegmentPicker.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

Expense dollars(const QString& vendor, const Day& day, qint64 amount, qint64 rateMicros, qint64 created)
{
    Expense expense = expenseOf(vendor, day, amount, created);
    expense.currency = u"USD"_s;
    expense.rateMicros = rateMicros;
    return expense;
}

// Gathers what a widget is asked to paint.
class PaintWatcher : public QObject {
public:
    PaintWatcher(QWidget* widget, QRegion& painted)
        : m_painted(painted)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QRegion& m_painted;
};

} // namespace

class ExpenseListTest : public ExpensesScreenTest { };

// Months newest first, each with its rows newest first; the total is every shown expense in the
// home currency, tax included, a foreign one without a rate adding nothing; it follows the filter.
TEST_F(ExpenseListTest, GroupsByMonthWithHomeCurrencyTotals)
{
    Expense taxed = expenseOf(u"Stationers"_s, Day(2025, 3, 20), 11800, 1);
    taxed.tax = 1800;
    taxed.billable = true;
    setExpenses({ expenseOf(u"December"_s, Day(2024, 12, 5), 500, 2), taxed,
        dollars(u"No rate"_s, Day(2025, 3, 2), 10000, 0, 3), dollars(u"Rated"_s, Day(2025, 3, 1), 1000, 83'000000, 4),
        expenseOf(u"January"_s, Day(2025, 1, 9), 700, 5) });
    open();
    const ExpenseListModel& rows = *listModel();
    ASSERT_EQ(rows.groups().size(), 3u);
    EXPECT_EQ(rows.monthTitle(0), u"March 2025"_s);
    EXPECT_EQ(rows.monthTitle(1), u"January 2025"_s);
    EXPECT_EQ(rows.monthTitle(2), u"December 2024"_s);
    EXPECT_EQ(rows.rowCount(), 5 + 3);
    EXPECT_TRUE(rows.isHeader(0));
    EXPECT_EQ(rows.expenseAt(1).vendor, u"Stationers"_s);
    EXPECT_EQ(rows.expenseAt(3).vendor, u"Rated"_s);
    EXPECT_TRUE(rows.isHeader(4));
    EXPECT_EQ(rows.expenseAt(7).vendor, u"December"_s);
    EXPECT_EQ(rows.total(0), 11800 + 0 + 83000); // 10.00 dollars at 83 rupees
    EXPECT_EQ(rows.totalText(1), u"₹7.00"_s);

    child<SegmentPicker>(&list(), u"expenseFilters"_s)->segment(1)->click(); // Billable
    settle();
    EXPECT_EQ(m_model->screenState().expenseFilter(), ExpenseFilter::billable);
    ASSERT_EQ(rows.groups().size(), 1u);
    EXPECT_EQ(rows.total(0), 11800);
}

// A vendor takes the row's whole width: the amount stands on the line under it, so a name that fits
// the row is never cut for the amount, and two expenses of one vendor show their names alike
// whatever they cost.
TEST_F(ExpenseListTest, TheVendorTakesTheRowsWidthAboveTheAmount)
{
    const QString vendor = u"Tamarind Crest Hotel, Kochi"_s;
    setExpenses({ expenseOf(vendor, Day(2025, 6, 3), 12'345'600, 1), expenseOf(vendor, Day(2025, 6, 3), 500, 2) });
    open();
    ExpenseListView* view = list().view();
    ASSERT_EQ(listModel()->rowCount(), 3);
    const QImage picture = view->viewport()->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const QFontMetrics name(Theme::Typo::bodyStrong());
    const int padding = 9; // the slip's room above the vendor
    const auto line = [&](int row, int top, int height) {
        const QRect rect = view->visualRect(listModel()->index(row));
        const QRect band(rect.left(), rect.top() + top, rect.width(), height);
        return picture.copy(QRect(band.topLeft() * ratio, band.size() * ratio));
    };
    const int costlyRow = listModel()->expenseAt(1).amount == 12'345'600 ? 1 : 2;
    const int cheapRow = 3 - costlyRow;
    const QImage costly = line(costlyRow, padding, name.height());
    EXPECT_EQ(costly, line(cheapRow, padding, name.height()));

    // The name is whole: its ink, from the category mark on, is wider than the name alone.
    const QColor paper = costly.pixelColor(costly.width() / 2, 0);
    int first = -1;
    int last = -1;
    for (int x = 0; x < costly.width(); ++x) {
        for (int y = 0; y < costly.height(); ++y) {
            const QColor c = costly.pixelColor(x, y);
            if (std::abs(c.lightness() - paper.lightness()) > 60) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    EXPECT_GT((last - first) / ratio, name.horizontalAdvance(vendor)) << "the vendor was cut";
    // The amount ends the next line, at the slip's right.
    const int detailTop = padding + name.height() + 3;
    const int detailHeight = QFontMetrics(Theme::Typo::small()).height();
    EXPECT_NE(line(costlyRow, detailTop, detailHeight), line(cheapRow, detailTop, detailHeight));
}

// The category on a row's second line takes the room the line has: beside a foreign amount it is
// drawn whole while it fits before the amount with a word space to spare (a text a fraction of a
// pixel wider than its whole pixels was cut though the line had room), and cut with an ellipsis only
// when the line truly lacks room.
TEST_F(ExpenseListTest, TheCategoryTakesTheRoomItsLineHas)
{
    Expense software = dollars(u"Artivex"_s, Day(2026, 12, 7), 6495, 83'900'000, 1);
    software.categoryID = category(u"Software & subscriptions"_s).id;
    setExpenses({ software });
    open();
    const int rowWidth = list().view()->visualRect(listModel()->index(1)).width();
    ExpenseRowDelegate delegate(*m_model);
    EXPECT_EQ(delegate.shownCategory(software, rowWidth), u"Software & subscriptions"_s);

    // As drawn: the second line, from the row's left to the category's end, is what a row wide
    // enough for everything draws there (the ink of it: the slip's paper shades with its width).
    const int detailTop = 9 + QFontMetrics(Theme::Typo::bodyStrong()).height() + 3;
    const int detailHeight = QFontMetrics(Theme::Typo::small()).height();
    const auto secondLine = [&](int width) {
        QImage row(QSize(width, ExpenseRowDelegate::rowHeight()), QImage::Format_ARGB32_Premultiplied);
        row.fill(Theme::color(Theme::paper, Theme::Appearance::light));
        QPainter painter(&row);
        delegate.paintRow(painter, row.rect(), software, list().view()->viewport());
        painter.end();
        return row.copy(0, detailTop, width, detailHeight);
    };
    const QColor paper = Theme::color(Theme::paper, Theme::Appearance::light);
    const auto inked = [&](const QImage& line, int x) {
        for (int y = 0; y < line.height(); ++y) {
            if (std::abs(line.pixelColor(x, y).lightness() - paper.lightness()) > 40)
                return true;
        }
        return false;
    };
    const auto ink = [&](const QImage& line, int end) {
        QList<bool> columns;
        for (int x = 0; x <= end; ++x)
            columns.append(inked(line, x));
        return columns;
    };
    const QImage wide = secondLine(rowWidth + 300);
    // Where the category ends in the wide row: the last ink before the long gap to the amount.
    int end = 0;
    for (int x = 0, gap = 0; x < wide.width() && (end == 0 || gap < 30); ++x) {
        gap = inked(wide, x) ? 0 : gap + 1;
        end = gap == 0 ? x : end;
    }
    ASSERT_GT(end, rowWidth / 2);
    ASSERT_LT(end, rowWidth);
    EXPECT_EQ(ink(secondLine(rowWidth), end), ink(wide, end)) << "the category was cut";

    // In the narrowest row that draws it whole (one pixel less cuts it), the category is drawn whole
    // and leaves about a word space before the amount, not a gap it could have filled.
    const QString whole = u"Software & subscriptions"_s;
    int narrowest = rowWidth + 300;
    while (narrowest > 100 && delegate.shownCategory(software, narrowest - 1) == whole)
        --narrowest;
    ASSERT_NE(delegate.shownCategory(software, narrowest - 1), whole);
    const QImage tight = secondLine(narrowest);
    EXPECT_EQ(ink(tight, end), ink(wide, end)) << "the category was cut at " << narrowest;
    int amount = end + 1;
    while (amount < tight.width() && !inked(tight, amount))
        ++amount;
    const int space = QFontMetrics(Theme::Typo::small()).horizontalAdvance(u' ');
    EXPECT_LE(amount - end - 1, 3 * space) << "the category was cut with room to spare before the amount";

    // A category the line has no room for is cut, and keeps a word space from the amount.
    m_model->books().changeLib([&](Library& library) {
        for (Category& c : library.categories) {
            if (c.id == software.categoryID)
                c.name = u"Software & subscriptions for the whole studio"_s;
        }
    });
    const QString cut = delegate.shownCategory(software, rowWidth);
    EXPECT_TRUE(cut.startsWith(u"Software & subscri"_s)) << qPrintable(cut);
    EXPECT_TRUE(cut.endsWith(u'…')) << qPrintable(cut);
}

// Each month stands alone, however many rows it has and whatever stands beside it: the same month of
// another year, a month of one row at either end, a long month.
TEST_F(ExpenseListTest, MonthGroupsFollowTheDays)
{
    QList<Expense> expenses;
    const auto add = [&](const Day& day, int count) {
        for (int i = 0; i < count; ++i)
            expenses.append(expenseOf(u"Row"_s, day, 100, expenses.size()));
    };
    add(Day(2025, 1, 3), 1);
    add(Day(2024, 12, 30), 37);
    add(Day(2024, 12, 1), 2);
    add(Day(2023, 12, 31), 5);
    add(Day(2023, 11, 2), 1);
    add(Day(2023, 10, 9), 1);
    setExpenses(expenses);
    open();
    const ExpenseListModel& rows = *listModel();
    std::vector<std::tuple<qint64, qint64, int, int>> groups;
    for (const ExpenseListModel::Group& group : rows.groups())
        groups.emplace_back(group.year, group.month, group.firstRow, group.count);
    const std::vector<std::tuple<qint64, qint64, int, int>> expected { { 2025, 1, 0, 1 }, { 2024, 12, 1, 39 },
        { 2023, 12, 40, 5 }, { 2023, 11, 45, 1 }, { 2023, 10, 46, 1 } };
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(rows.rowCount(), 47 + 5);
    EXPECT_TRUE(rows.isHeader(42)); // after two headers and the first 40 rows
}

TEST_F(ExpenseListTest, SaysWhyNothingShows)
{
    open();
    EXPECT_TRUE(list().view()->isHidden());
    EXPECT_EQ(child<ThemedLabel>(&list(), u"expenseListEmpty"_s)->text(), u"Nothing here."_s);

    setExpenses({ expenseOf(u"Chai point"_s, Day(2025, 6, 1), 4000) });
    settle();
    EXPECT_FALSE(list().view()->isHidden());

    QTest::keyClicks(child<SearchField>(m_view, u"expenseSearch"_s)->lineEdit(), u"zzz"_s);
    EXPECT_EQ(m_model->screenState().expenseSearch(), u"zzz"_s);
    settle();
    EXPECT_TRUE(list().view()->isHidden());
    EXPECT_EQ(child<ThemedLabel>(&list(), u"expenseListEmpty"_s)->text(), u"No expenses match."_s);

    child<QAbstractButton>(&list(), u"clearSearch"_s)->click();
    settle();
    EXPECT_EQ(m_model->screenState().expenseSearch(), QString());
    EXPECT_FALSE(list().view()->isHidden());
}

// The search filters as its text changes, whatever changes it: keys, or a screen reader setting or
// deleting the text through the accessibility interface, which the list follows as it follows keys.
TEST_F(ExpenseListTest, ASearchSetThroughTheAccessibilityInterfaceFiltersAsTypingDoes)
{
    setExpenses({ expenseOf(u"Chai point"_s, Day(2025, 6, 1), 4000, 1), expenseOf(u"Cab"_s, Day(2025, 6, 2), 500, 2),
        expenseOf(u"Chai stall"_s, Day(2025, 5, 3), 300, 3) });
    open();
    auto* search = child<SearchField>(m_view, u"expenseSearch"_s);
    const auto vendors = [this] {
        QStringList shown;
        for (int row = 0; row < listModel()->rowCount(); ++row) {
            if (!listModel()->isHeader(row))
                shown.append(listModel()->expenseAt(row).vendor);
        }
        return shown.join(u", "_s);
    };
    QTest::keyClicks(search->lineEdit(), u"chai"_s);
    settle();
    const QString typed = vendors();
    EXPECT_EQ(str(typed), "Chai point, Chai stall");
    search->lineEdit()->clear();
    settle();
    QAccessibleEditableTextInterface* editable
        = QAccessible::queryAccessibleInterface(search->lineEdit())->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->replaceText(0, 0, u"chai"_s);
    settle();
    EXPECT_EQ(m_model->screenState().expenseSearch(), u"chai"_s);
    EXPECT_EQ(str(vendors()), str(typed));
    EXPECT_TRUE(child<QAbstractButton>(search, u"clearSearch"_s)->isVisible());
    editable->deleteText(0, 4);
    settle();
    EXPECT_EQ(m_model->screenState().expenseSearch(), QString());
    EXPECT_EQ(str(vendors()), "Cab, Chai point, Chai stall");
}

// The arrows move through all months together and stop at either end; Delete deletes the
// selected expense; each of them is taken even when nothing changes.
TEST_F(ExpenseListTest, MovesAndDeletesWithTheKeyboard)
{
    setExpenses({ expenseOf(u"A"_s, Day(2025, 6, 3), 100, 1), expenseOf(u"B"_s, Day(2025, 5, 30), 100, 2),
        expenseOf(u"C"_s, Day(2025, 4, 1), 100, 3) });
    open();
    ExpenseListView* view = list().view();
    const auto vendorSelected
        = [this] { return m_model->books().lib().expense(m_model->selection().selectedExpense())->vendor; };

    QTest::keyClick(view, Qt::Key_Delete); // nothing selected: nothing happens
    EXPECT_EQ(m_model->books().lib().expenses.size(), 3);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(vendorSelected(), u"A"_s);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(vendorSelected(), u"A"_s);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(vendorSelected(), u"C"_s);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(vendorSelected(), u"C"_s);

    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(m_model->books().lib().expenses.size(), 2);
    EXPECT_EQ(vendorSelected(), u"A"_s); // the model picks the first remaining one
}

// A delete that leaves the list empty (the last expense a search shows) keeps the keyboard in the
// list's place, on the line saying nothing matches, not on the next control of the window; as the
// expense comes back (the delete's Undo), the list has the keyboard again, and Delete deletes.
TEST_F(ExpenseListTest, TheKeyboardStaysWithAListADeleteEmpties)
{
    setExpenses({ expenseOf(u"Delta"_s, Day(2025, 6, 3), 100, 1), expenseOf(u"Echo"_s, Day(2025, 5, 30), 100, 2) });
    open();
    m_model->screenState().setExpenseSearch(u"delta"_s);
    settle();
    ExpenseListView* view = list().view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    const Expense deleted = *m_model->books().lib().expense(m_model->selection().selectedExpense());
    ASSERT_EQ(deleted.vendor, u"Delta"_s);
    QTest::keyClick(view, Qt::Key_Delete);
    settle();
    ASSERT_FALSE(view->isVisible());
    QWidget* nothing = child<QWidget>(m_view, u"expenseListEmpty"_s);
    EXPECT_EQ(QApplication::focusWidget(), nothing);

    m_model->books().changeLib([&deleted](Library& library) { library.expenses.append(deleted); });
    m_model->selection().setSelectedExpense(deleted.id);
    settle();
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(view->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(m_model->books().lib().expenses.size(), 1);
}

// Moving the selection draws again the row it leaves and the row it reaches, and not the rest of
// the list; a change of the books draws the whole list again.
TEST_F(ExpenseListTest, MovingTheSelectionDrawsOnlyTheRowsItChanges)
{
    QList<Expense> expenses;
    for (int i = 0; i < 6; ++i)
        expenses.append(expenseOf(u"Vendor %1"_s.arg(i), Day(2025, 6, 20 - i), 100, i + 1));
    setExpenses(expenses);
    open();
    ExpenseListView* view = list().view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    settle();
    ASSERT_EQ(listModel()->rowOf(m_model->selection().selectedExpense()), 0);

    QRegion painted;
    PaintWatcher watcher(view->viewport(), painted);
    const auto rowCentre
        = [&](int row) { return view->visualRect(listModel()->index(listModel()->itemOfRow(row))).center(); };
    const auto paintedAfter = [&](const std::function<void()>& act) {
        QApplication::processEvents();
        painted = QRegion();
        act();
        settle();
        return QTest::qWaitFor([&] { return !painted.isEmpty(); }, kPatientMs);
    };

    ASSERT_TRUE(paintedAfter([&] { QTest::keyClick(view, Qt::Key_Down); }));
    EXPECT_EQ(listModel()->rowOf(m_model->selection().selectedExpense()), 1);
    EXPECT_TRUE(painted.contains(rowCentre(0)));
    EXPECT_TRUE(painted.contains(rowCentre(1)));
    EXPECT_FALSE(painted.contains(rowCentre(4)));
    ASSERT_TRUE(paintedAfter([&] { m_model->selection().setSelectedExpense(listModel()->rows().at(3).id); }));
    EXPECT_TRUE(painted.contains(rowCentre(1)));
    EXPECT_TRUE(painted.contains(rowCentre(3)));
    EXPECT_FALSE(painted.contains(rowCentre(5)));

    ASSERT_TRUE(paintedAfter([&] {
        Expense edited = m_model->books().lib().expenses.at(5);
        edited.amount = 999;
        ExpenseActions::update(*m_model, edited);
    }));
    EXPECT_TRUE(painted.contains(rowCentre(4)));
    EXPECT_TRUE(painted.contains(rowCentre(5)));
}

// Once the list is on screen, the slip of a selected row is made too, in a turn of its own, so that
// the first row selected (a new expense, a click) is drawn without working out its shadow then.
TEST_F(ExpenseListTest, TheSelectedSlipIsMadeAheadOfTheFirstSelection)
{
    setExpenses({ expenseOf(u"A"_s, Day(2025, 6, 20), 100, 1), expenseOf(u"B"_s, Day(2025, 6, 19), 100, 2) });
    open();
    ExpenseListView* view = list().view();
    ASSERT_FALSE(m_model->selection().selectedExpense());
    const auto* delegate = qobject_cast<ExpenseRowDelegate*>(view->itemDelegate());
    ASSERT_TRUE(delegate);
    const int rowWidth = view->visualRect(listModel()->index(listModel()->itemOfRow(0))).width();
    view->viewport()->repaint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate->slipsReady(rowWidth, view); }, kPatientMs));
}

// Page Down and Page Up move the selection a screenful less a row and bring it into view; Home
// and End go to either end of the list, across its months.
TEST_F(ExpenseListTest, PagesAndEndsWithTheKeyboard)
{
    QList<Expense> expenses;
    for (int i = 0; i < 80; ++i)
        expenses.append(expenseOf(u"Row %1"_s.arg(i), Day(2025, 6 - i / 40, 28 - i % 28), 100, i));
    setExpenses(expenses);
    open();
    ExpenseListView* view = list().view();
    const ExpenseRows& rows = listModel()->rows();
    const auto selected = [this, &rows] { return listModel()->rowOf(m_model->selection().selectedExpense()); };
    const int page = view->viewport()->height() / (ExpenseRowDelegate::rowHeight() + ExpenseRowDelegate::kGap) - 1;
    ASSERT_GT(page, 2);
    const auto inView = [&] {
        const QRect rect = view->visualRect(listModel()->index(listModel()->itemOfRow(selected())));
        return view->viewport()->rect().contains(rect);
    };

    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(selected(), rows.size() - 1);
    EXPECT_TRUE(inView());
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(inView());
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(selected(), page);
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(selected(), 2 * page);
    EXPECT_TRUE(inView());
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(selected(), page);
    EXPECT_TRUE(inView());
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_PageDown); // no further than the end
    EXPECT_EQ(selected(), rows.size() - 1);
}

// A click on a row selects it and gives the list the keyboard; the row stays selected, and
// drawn so, through edits of the expense.
TEST_F(ExpenseListTest, ClickSelectsAndSelectionSurvivesEdits)
{
    setExpenses({ expenseOf(u"A"_s, Day(2025, 6, 3), 100, 1), expenseOf(u"B"_s, Day(2025, 6, 2), 100, 2) });
    open();
    ExpenseListView* view = list().view();
    const QRect second = view->visualRect(listModel()->index(2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    settle();
    const QUuid b = m_model->books().lib().expenses.at(1).id;
    EXPECT_EQ(m_model->selection().selectedExpense(), b);
    EXPECT_TRUE(view->hasFocus());

    Expense edited = *m_model->books().lib().expense(b);
    edited.vendor = u"B, renamed"_s;
    edited.date = Day(2025, 6, 9); // now the newest
    ExpenseActions::update(*m_model, edited);
    settle();
    EXPECT_EQ(m_model->selection().selectedExpense(), b);
    EXPECT_EQ(listModel()->rowOf(b), 0);
    // The selected slip is outlined in the coin colour.
    const QRect first = view->visualRect(listModel()->index(1));
    const QColor coin = Theme::color(Theme::coin, Theme::Appearance::light);
    bool outlined = false;
    for (int x = ExpenseRowDelegate::kInset - 2; x < ExpenseRowDelegate::kInset + 3 && !outlined; ++x)
        outlined = sameColor(pixelAt(view->viewport(), QPoint(x, first.center().y())), coin, 40);
    EXPECT_TRUE(outlined);
}

// An expense selected elsewhere (a filed receipt, a link) is brought into view; the list is left
// where the user scrolled it otherwise.
TEST_F(ExpenseListTest, ASelectionMadeElsewhereComesIntoView)
{
    QList<Expense> many;
    for (int i = 0; i < 30; ++i)
        many.append(expenseOf(u"Row "_s + QString::number(i), Day(2025, 5, 28 - i % 28), 100, i));
    setExpenses(many);
    open();
    ExpenseListView* view = list().view();
    const QUuid last = listModel()->rows().last().id;
    m_model->selection().setSelectedExpense(last);
    settle();
    const int row = listModel()->rowOf(last);
    const QRect shown = view->visualRect(listModel()->index(listModel()->itemOfRow(row)));
    EXPECT_TRUE(view->viewport()->rect().contains(shown)) << shown.y() << " in " << view->viewport()->height();

    view->verticalScrollBar()->setValue(0);
    m_model->books().changeLib([](Library&) {});
    settle();
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

// The selected row is shown whole, under the pinned month header, however it came to be chosen:
// before the screen was first shown, by the keys, and through the window being made smaller; a
// scroll of the person's own is then left alone.
TEST_F(ExpenseListTest, TheSelectedRowIsShownWhole)
{
    QList<Expense> many;
    for (int i = 0; i < 40; ++i)
        many.append(expenseOf(u"Row "_s + QString::number(i), Day(2025, 5, 28).addingDays(-i), 100, i));
    setExpenses(many);
    const QUuid oldest = many.last().id;
    m_model->selection().setSelectedExpense(oldest);
    open();
    settle();
    ExpenseListView* view = list().view();
    const auto wholly = [&] {
        const int row = listModel()->rowOf(m_model->selection().selectedExpense());
        const QRect shown = view->visualRect(listModel()->index(listModel()->itemOfRow(row)));
        return shown.top() >= ExpenseRowDelegate::headerHeight() && shown.bottom() < view->viewport()->height();
    };
    EXPECT_TRUE(wholly()) << "chosen before the screen showed";

    m_model->selection().setSelectedExpense(many.first().id);
    settle();
    EXPECT_TRUE(wholly()) << "chosen while it shows";
    view->setFocus();
    for (int i = 0; i < 14; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    settle();
    EXPECT_TRUE(wholly()) << "moved to with the keys";

    m_model->selection().setSelectedExpense(oldest);
    settle();
    m_window->resize(1124, 420);
    settle();
    EXPECT_TRUE(wholly()) << "the window made smaller";

    // The person turns the wheel to scroll up: the list stays where they left it, through another
    // resize too.
    const int followed = view->verticalScrollBar()->value();
    for (int i = 0; i < 4; ++i) {
        const QPointF at(40, 40);
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    }
    const int scrolled = view->verticalScrollBar()->value();
    ASSERT_LT(scrolled, followed);
    m_window->resize(1124, 400);
    settle();
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
}

// The month's header stays at the top while its rows pass under it, on the paper colour, in both
// looks.
TEST_F(ExpenseListTest, PinsTheMonthHeader)
{
    QList<Expense> many;
    for (int i = 0; i < 30; ++i)
        many.append(expenseOf(u"Row "_s + QString::number(i), Day(2025, 5, 28 - i % 28), 100, i));
    setExpenses(many);
    for (Theme::Appearance look : { Theme::Appearance::light, Theme::Appearance::dark }) {
        open(look);
        ExpenseListView* view = list().view();
        view->verticalScrollBar()->setValue(ExpenseRowDelegate::rowHeight() * 5);
        QApplication::processEvents();
        EXPECT_COLOR(pixelAt(view->viewport(), QPoint(4, 3)), Theme::color(Theme::paper, look));
        // The header's text stands over the rows: something other than paper in its middle.
        bool text = false;
        const int middle = ExpenseRowDelegate::headerHeight() / 2;
        for (int x = 18; x < 120 && !text; ++x)
            text = !sameColor(pixelAt(view->viewport(), QPoint(x, middle)), Theme::color(Theme::paper, look), 30);
        EXPECT_TRUE(text);
    }
}

// Assistive technology reads a row as the slip shows it and presses it as a click; a month's
// header reads its name and total and does nothing.
TEST_F(ExpenseListTest, RowsReadLikeTheSlipAndArePressedAsAClick)
{
    Expense chai = expenseOf(u"Chai Point"_s, Day(2025, 6, 3), 45000, 1);
    Expense hosting = dollars(u"Hosting"_s, Day(2025, 6, 2), 2000, 83'000'000, 2);
    hosting.billable = true;
    setExpenses({ chai, hosting });
    open();
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list().view());
    EXPECT_EQ(rows->role(), QAccessible::List);
    ASSERT_EQ(rows->childCount(), 3);
    EXPECT_TRUE(rows->child(0)->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(rows->child(1)->text(QAccessible::Name), u"Chai Point, 3 Jun, ₹450.00, Uncategorised, no receipt"_s);
    EXPECT_EQ(rows->child(2)->text(QAccessible::Name),
        u"Hosting, 2 Jun, $20.00, about ₹1,660.00, Uncategorised, no receipt, billable"_s);
    rows->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(m_model->selection().selectedExpense(), hosting.id);
    settle();
    EXPECT_TRUE(rows->child(2)->state().selected);
}
