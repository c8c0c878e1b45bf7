#include "ExpensesTestSupport.h"

#include "ExpensesView/EditorHeader.h"
#include "ExpensesView/NewExpenseButton.h"
#include "Fields/FieldFrame.h"
#include "Fields/TextBox.h"
#include "Pieces/VorraButton.h"
#include "Views/EmptyState.h"
#include "support/Patience.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList texts(QWidget* widget)
{
    QStringList shown;
    for (QLabel* label : widget->findChildren<QLabel*>())
        shown.append(label->text());
    return shown;
}

} // namespace

class ExpensesViewTest : public ExpensesScreenTest { };

TEST_F(ExpensesViewTest, EmptyBooksInviteTheFirstReceipts)
{
    int asked = 0;
    m_model->pickFiles = [&asked](const FileTypes&) {
        ++asked;
        return QStringList();
    };
    open();
    ASSERT_NE(emptyState(), nullptr);
    EXPECT_TRUE(texts(emptyState()).contains(u"No slips in the vorra yet"_s));
    ASSERT_NE(emptyState()->button(), nullptr);
    emptyState()->button()->click();
    EXPECT_EQ(asked, 1);
}

// The pane looks the selection up in the whole library: a pick hidden by the list's filter stays
// open, an unknown one shows the empty state, another builds a fresh editor.
TEST_F(ExpensesViewTest, PaneFollowsTheSelection)
{
    Expense a = expenseOf(u"A"_s, Day(2025, 6, 3), 100, 1);
    Expense b = expenseOf(u"B"_s, Day(2025, 6, 2), 100, 2);
    setExpenses({ a, b });
    open();
    ASSERT_NE(emptyState(), nullptr);
    EXPECT_TRUE(texts(emptyState()).contains(u"Pick a slip"_s));
    EXPECT_EQ(emptyState()->button(), nullptr);

    m_model->selection().setSelectedExpense(a.id);
    settle();
    ASSERT_NE(shownEditor(), nullptr);
    QPointer<ExpenseEditor> first = shownEditor();
    m_model->screenState().setExpenseFilter(ExpenseFilter::billable);
    settle();
    EXPECT_EQ(shownEditor(), first.data());
    EXPECT_EQ(listModel()->rowOf(a.id), -1);

    m_model->selection().setSelectedExpense(b.id);
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(shownEditor()->id(), b.id);

    m_model->selection().setSelectedExpense(QUuid::createUuid());
    settle();
    EXPECT_EQ(shownEditor(), nullptr);
    EXPECT_NE(emptyState(), nullptr);
    EXPECT_EQ(list().width(), ExpenseListColumn::kWidth);
}

// The editor's column takes the pane's width up to its measure (760 with its sides); on a wider
// window it stands in the middle of the pane, as the other screens centre their content, rather
// than at the pane's left with the rest left empty.
TEST_F(ExpensesViewTest, TheEditorsColumnStandsInTheMiddleOfAWidePane)
{
    const Expense a = expenseOf(u"A"_s, Day(2025, 6, 3), 100, 1);
    setExpenses({ a });
    m_model->selection().setSelectedExpense(a.id);
    open();
    for (const int width : { Theme::minWindow.width() - Theme::railWidth, 1920 - Theme::railWidth }) {
        m_window->resize(width, 820);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->width() == width; }, kPatientMs));
        settle();
        SCOPED_TRACE(width);
        const QWidget* header = editor().header();
        if (editor().viewport()->width() < int(ExpenseEditor::kMaxColumn)) {
            // A narrow pane: the column fills what the scroll bar leaves.
            EXPECT_EQ(header->mapTo(editor().viewport(), QPoint(0, 0)).x(), 28);
            EXPECT_EQ(header->width(), editor().viewport()->width() - 2 * 28);
            continue;
        }
        // Centred on the whole pane, where a scroll bar may stand, so that it stays put when one comes.
        QWidget* pane = &editor();
        const int left = header->mapTo(pane, QPoint(0, 0)).x();
        const int right = pane->width() - (left + header->width());
        EXPECT_NEAR(header->width(), ExpenseEditor::kMaxColumn - 2 * 28, 1);
        EXPECT_LE(std::abs(left - right), 1) << left << " at the left, " << right << " at the right";
    }
}

// In the narrowest window, light or dark, a vendor wider than the editor's title shows its first
// letters, drawn as the title draws "Tamarind", and ends in an ellipsis, rather than its end with
// the start scrolled out of the box.
TEST_F(ExpensesViewTest, ALongVendorShowsItsStartInTheTitleOfTheNarrowestWindow)
{
    const QString name = u"Tamarind Crest Hotel, Bengaluru"_s;
    const Expense hotel = expenseOf(name, Day(2025, 6, 3), 1'250'000, 1);
    setExpenses({ hotel });
    m_model->selection().setSelectedExpense(hotel.id);
    for (const Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        SCOPED_TRACE(appearance == Theme::Appearance::dark ? "dark" : "light");
        open(appearance);
        const int width = Theme::minWindow.width() - Theme::railWidth;
        m_window->resize(width, Theme::minWindow.height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->width() == width; }, kPatientMs));
        settle();
        auto* vendor = child<TextBox>(&editor(), u"vendorField"_s);
        ASSERT_GT(vendor->fontMetrics().horizontalAdvance(name), vendor->width()) << "the title is not narrower";
        EXPECT_TRUE(vendor->shownText().startsWith(u"Tamarind"_s)) << qPrintable(vendor->shownText());
        EXPECT_TRUE(vendor->shownText().endsWith(u'…')) << qPrintable(vendor->shownText());

        // The ink of the title's first letters is that of a title showing the word alone.
        TestWindow other(appearance);
        auto* word = other.add(plainLineEdit(vendor->font()));
        word->setFixedSize(vendor->size());
        word->setPalette(vendor->palette());
        word->showText(u"Tamarind"_s);
        word->setFocusPolicy(Qt::NoFocus); // shown as it stands, not selected by a window opening on it
        other.open();
        const auto ink = [appearance](QWidget* box, int columns) {
            QImage image(box->size(), QImage::Format_RGB32);
            image.fill(Theme::color(Theme::paper, appearance));
            QPainter(&image).drawPixmap(0, 0, box->grab());
            const QColor ground = image.pixelColor(0, 0);
            QList<bool> mask;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < columns; ++x)
                    mask.append(std::abs(image.pixelColor(x, y).lightness() - ground.lightness()) > 60);
            }
            return mask;
        };
        const int columns = vendor->fontMetrics().horizontalAdvance(u"Tamarind"_s);
        EXPECT_EQ(ink(vendor, columns), ink(word, columns)) << "the title's first letters are not drawn";
    }
}

// The next editor is made ahead while the window is idle, hidden and apart from the one shown, and
// opens for the expense picked next: what it shows and writes is that expense's, and nothing of the
// last one's comes along.
TEST_F(ExpensesViewTest, TheNextEditorIsMadeAheadAndOpensForTheExpensePicked)
{
    Expense a = expenseOf(u"Alpha Stores"_s, Day(2025, 6, 3), 100, 1);
    Expense b = expenseOf(u"Beta Traders"_s, Day(2025, 6, 2), 200, 2);
    setExpenses({ a, b });
    open();
    m_model->selection().setSelectedExpense(a.id);
    settle();
    QLineEdit* vendor = editor().header()->vendor();
    vendor->setFocus();
    vendor->selectAll();
    QTest::keyClicks(vendor, u"Half typed"_s);

    ExpenseEditor* spare = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            spare = m_view->findChild<ExpenseEditor*>(u"spareExpenseEditor"_s);
            return spare != nullptr;
        },
        kPatientMs));
    EXPECT_FALSE(spare->isVisible());
    EXPECT_NE(shownEditor(), spare);
    EXPECT_EQ(shownEditor()->id(), a.id);

    m_model->selection().setSelectedExpense(b.id);
    settle();
    ASSERT_EQ(shownEditor(), spare);
    EXPECT_TRUE(spare->isVisible());
    EXPECT_EQ(spare->id(), b.id);
    EXPECT_EQ(spare->header()->vendor()->text(), u"Beta Traders"_s);
    EXPECT_EQ(m_model->books().lib().expense(a.id)->vendor, u"Half typed"_s);

    QLineEdit* next = spare->header()->vendor();
    next->setFocus();
    next->selectAll();
    QTest::keyClicks(next, u"Gamma"_s);
    EXPECT_EQ(m_model->books().lib().expense(b.id)->vendor, u"Gamma"_s);
    EXPECT_EQ(m_model->books().lib().expense(a.id)->vendor, u"Half typed"_s);

    // A spare that waits is no editor on show.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_view->findChild<ExpenseEditor*>(u"spareExpenseEditor"_s); }, kPatientMs));
    m_model->selection().setSelectedExpense(QUuid::createUuid());
    settle();
    EXPECT_EQ(shownEditor(), nullptr);
    EXPECT_NE(emptyState(), nullptr);
}

// The plus makes an expense; its menu a mileage trip; both open in the editor.
TEST_F(ExpensesViewTest, NewExpenseButtonAndMenu)
{
    open();
    child<NewExpenseButton>(m_view, u"newExpense"_s)->click();
    settle();
    ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(shownEditor()->id(), m_model->books().lib().expenses.first().id);

    for (QAction* item : child<NewExpenseButton>(m_view, u"newExpense"_s)->menu()->actions()) {
        if (item->text() == u"New Mileage Trip"_s)
            item->trigger();
    }
    settle();
    ASSERT_EQ(m_model->books().lib().expenses.size(), 2);
    EXPECT_EQ(m_model->books().lib().expense(shownEditor()->id())->kind, ExpenseKind::mileage);
}
