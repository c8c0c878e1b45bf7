#include "ShellTestSupport.h"

#include "AppModel/DocumentActions.h"
#include "Presses/RowActions.h"
#include "Vorra/WidgetTesting.h"

#include <QAbstractItemView>

using namespace Qt::Literals::StringLiterals;

namespace {

class ListFocusTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_model->books().changeLib([](Library& lib) {
            for (int i = 0; i < 4; ++i) {
                Expense expense(Day(2025, 6, 10 - i));
                expense.vendor = u"Vendor %1"_s.arg(i);
                lib.expenses.append(expense);
                lib.clients.append(Client(u"Client %1"_s.arg(i)));
                lib.items.append(CatalogItem(u"Item %1"_s.arg(i)));
            }
        });
        for (int i = 0; i < 4; ++i)
            DocumentActions::newDocument(*m_model, DocKind::invoice);
        m_model->screenState().setSheet(std::nullopt);
    }
};

// The row a list's selection is on, if it shows one.
QModelIndex selectedRow(QAbstractItemView* list)
{
    const auto* actions = dynamic_cast<const RowActions*>(list);
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (actions->isRowSelected(index))
            return index;
    }
    return {};
}

// The second row that can be chosen: a row stands above it, so the ring drawn round it shows.
QModelIndex secondRow(QAbstractItemView* list)
{
    const auto* actions = dynamic_cast<const RowActions*>(list);
    int seen = 0;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (actions->isRowPressable(index) && ++seen == 2)
            return index;
    }
    return {};
}

} // namespace

// The chosen row of a list wears the keyboard's ring only for focus the keys brought, as a button
// does: a click chooses a row without ringing it (the outline of the choice is enough), also in a
// list the keys had already brought the focus to; an arrow key brings the ring back, and so does
// Tab into the list.
TEST_F(ListFocusTest, TheChosenRowIsRingedOnlyForFocusTheKeysBrought)
{
    RootView& view = root();
    const QColor coin = Theme::color(Theme::coin, Theme::Appearance::light);
    const struct {
        Screen screen;
        ClientsTab tab;
        QString list;
    } lists[] = {
        { Screen::expenses, ClientsTab::clients, u"expenseRows"_s },
        { Screen::invoices, ClientsTab::clients, u"docRows"_s },
        { Screen::clients, ClientsTab::clients, u"clientRows"_s },
        { Screen::clients, ClientsTab::catalogue, u"itemRows"_s },
    };
    for (const auto& c : lists) {
        SCOPED_TRACE(qPrintable(c.list));
        m_model->screenState().setScreen(c.screen);
        m_model->screenState().setClientsTab(c.tab);
        settle();
        auto* list = child<QAbstractItemView>(&view, c.list);
        ASSERT_TRUE(list->isVisible());
        // Just above the chosen row, where the ring runs outside its outline.
        const auto ringed = [&] {
            settle();
            const QRect row = list->visualRect(selectedRow(list));
            return sameColor(pixelAt(list->viewport(), QPoint(row.center().x(), row.top() - 3)), coin, 40);
        };

        const QModelIndex second = secondRow(list);
        ASSERT_TRUE(second.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
        settle();
        ASSERT_TRUE(list->hasFocus());
        ASSERT_EQ(selectedRow(list), second);
        EXPECT_FALSE(ringed()) << "clicked";

        QTest::keyClick(list, Qt::Key_Down);
        settle();
        ASSERT_NE(selectedRow(list), second);
        EXPECT_TRUE(ringed()) << "an arrow key";

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(selectedRow(list)).center());
        EXPECT_FALSE(ringed()) << "clicked after the arrow key";

        // Tab from the control before the list.
        QWidget* before = list->previousInFocusChain();
        while (
            before != list && !(before->isVisible() && before->isEnabled() && (before->focusPolicy() & Qt::TabFocus)))
            before = before->previousInFocusChain();
        ASSERT_NE(before, list);
        before->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_FALSE(ringed()) << "the focus elsewhere";
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(list->hasFocus());
        EXPECT_TRUE(ringed()) << "Tab";
    }
}
