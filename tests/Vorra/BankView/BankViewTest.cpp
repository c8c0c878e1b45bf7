#include "BankView/BankView.h"
#include "AppModel/BankActions.h"
#include "AppModel/BankMatching.h"
#include "AppModel/BankSuggestions.h"
#include "BankView/BankLineModel.h"
#include "BankView/BankListView.h"

#include "../BankLines.h"
#include "../LoadedBooksTest.h"
#include "../ModelTester.h"
#include "../WidgetTesting.h"
#include "support/ChildByName.h"

#include "AppModel/AppModel.h"
#include "AppModel/DocumentActions.h"
#include "Books/DocumentStatus.h"
#include "Fields/SegmentPicker.h"
#include "Focus/RowFocus.h"
#include "Pieces/OneLineLabel.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Views/EmptyState.h"
#include "Views/MeasuredColumn.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QAccessible>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList titlesOf(const QMenu* menu)
{
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles.append(action->isSeparator() ? u"-"_s : action->text());
    return titles;
}

QAction* actionNamed(const QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// Whether the menu, as it shows, draws some of the action's row in the colour (its text).
bool drawnIn(QMenu* menu, const QString& title, const QColor& color)
{
    menu->popup(QPoint(0, 0));
    (void)QTest::qWaitForWindowExposed(menu, kPatientMs);
    const QImage row = menu->grab(menu->actionGeometry(actionNamed(menu, title))).toImage();
    menu->close();
    for (int y = 0; y < row.height(); ++y) {
        for (int x = 0; x < row.width(); ++x) {
            if (sameColor(row.pixelColor(x, y), color, 24))
                return true;
        }
    }
    return false;
}

} // namespace

// Loaded books of a Karnataka business with one client, and the bank screen on them.
class BankScreenTest : public LoadedBooksTest {
protected:
    void SetUp() override
    {
        LoadedBooksTest::SetUp();
        load(BooksBuilder().client({ .name = u"Nandi Foods"_s, .stateCode = u"29"_s }).build());
    }

    QUuid client() const { return m_model->books().lib().clients.at(0).id; }

    // An issued invoice to Nandi Foods for the price plus 18 % GST.
    QUuid issuedInvoice(qint64 price)
    {
        Document draft = DocumentActions::newDocument(*m_model, DocKind::invoice, client());
        draft.lines = { Line(u"Design"_s, 1000, price, 1800) };
        draft.roundOff = false;
        draft.issueDate = Day(2025, 6, 1);
        DocumentActions::update(*m_model, draft);
        DocumentActions::issue(*m_model, draft.id);
        return draft.id;
    }

    QUuid addExpense(const QString& vendor, qint64 amount, Day date, std::optional<QUuid> line = std::nullopt)
    {
        Expense expense;
        expense.vendor = vendor;
        expense.amount = amount;
        expense.date = date;
        expense.bankTxnID = line;
        m_model->books().changeLib([&](Library& library) { library.expenses.append(expense); });
        return expense.id;
    }

    QUuid addLine(const QString& text, qint64 amount, Day date = Day(2025, 6, 10))
    {
        return addBankLine(*m_model, text, amount, date);
    }
    BankTransaction line(const QUuid& id) const { return bankLine(*m_model, id); }

    BankView* openScreen()
    {
        m_window = std::make_unique<TestWindow>();
        m_window->resize(1000, 700);
        auto* view = m_window->add(new BankView(*m_model));
        m_window->open();
        view->refreshNow();
        checkModel(view->lines());
        // The cards are drawn at once; their suggestions come once the books are indexed.
        EXPECT_TRUE(QTest::qWaitFor([view] { return !view->suggestions().waiting(); }, kPatientMs));
        return view;
    }

    std::unique_ptr<TestWindow> m_window;
};

TEST_F(BankScreenTest, TabsCountsSumsAndPlaceholders)
{
    BankView* view = openScreen();
    // One "Import Statement…" at a time: the placeholder's while there is no line at all, then the
    // header's.
    const auto importButtons = [view] {
        QList<VorraButton*> shown;
        for (VorraButton* button : view->findChildren<VorraButton*>()) {
            if (button->text() == u"Import Statement\u2026"_s && button->isVisibleTo(view))
                shown.append(button);
        }
        return shown;
    };
    EXPECT_EQ(view->placeholderTitle(), u"No statements yet"_s);
    ASSERT_NE(child<EmptyState>(view, u"bankEmpty"_s)->button(), nullptr);
    EXPECT_EQ(importButtons(), QList<VorraButton*>({ child<EmptyState>(view, u"bankEmpty"_s)->button() }));
    EXPECT_FALSE(child<VorraButton>(view, u"matchObvious"_s)->isVisibleTo(view));
    EXPECT_EQ(child<SegmentPicker>(view, u"bankTabs"_s)->items(),
        (QStringList { u"To match (0)"_s, u"Matched"_s, u"All"_s }));
    EXPECT_EQ(child<ThemedLabel>(view, u"bankSummary"_s)->text(), u"In \u20b90.00 \u00b7 Out \u20b90.00"_s);

    // Open in and out, an invoice link without payment (still open), set aside, matched, both.
    const QUuid in = addLine(u"NEFT NANDI"_s, 100'000);
    const QUuid out = addLine(u"UPI CAFE"_s, -25'050);
    const QUuid invoiceOnly = addLine(u"IMPS"_s, 5'000);
    const QUuid aside = addLine(u"TRANSFER"_s, -7'000);
    const QUuid matched = addLine(u"AWS"_s, -3'000);
    const QUuid both = addLine(u"GOOGLE"_s, -2'000);
    m_model->books().changeLib([&](Library& library) {
        for (BankTransaction& t : library.transactions) {
            if (t.id == invoiceOnly)
                t.invoiceID = QUuid::createUuid();
            if (t.id == aside)
                t.ignored = true;
            if (t.id == matched || t.id == both)
                t.expenseID = QUuid::createUuid();
            if (t.id == both)
                t.ignored = true;
        }
    });
    view->refreshNow();
    const auto listed = [&] {
        QList<QUuid> ids;
        for (int i = 0; i < view->lines()->rowCount(); ++i)
            ids.append(view->lines()->line(i).id);
        return ids;
    };
    EXPECT_EQ(listed(), (QList<QUuid> { in, out, invoiceOnly }));
    EXPECT_EQ(importButtons(), QList<VorraButton*>({ child<VorraButton>(view, u"importStatement"_s) }));
    EXPECT_EQ(child<SegmentPicker>(view, u"bankTabs"_s)->items().at(0), u"To match (3)"_s);
    EXPECT_TRUE(child<VorraButton>(view, u"matchObvious"_s)->isVisibleTo(view));
    EXPECT_EQ(child<ThemedLabel>(view, u"bankSummary"_s)->text(), u"In \u20b91,050.00 \u00b7 Out \u20b9250.50"_s);
    // The subtitle is said whole beside both buttons, in the smallest window in its shorter form.
    auto* subtitle = child<OneLineLabel>(view, u"pageSubtitle"_s);
    EXPECT_EQ(subtitle->shownText(), subtitle->text());
    const int wide = subtitle->width();
    m_window->resize(1020 - 196, 683);
    ASSERT_TRUE(QTest::qWaitFor([subtitle, wide] { return subtitle->width() < wide; }, kPatientMs));
    EXPECT_EQ(subtitle->shownText(), u"Vorra pairs each statement line with an expense or a payment"_s);
    EXPECT_EQ(subtitle->toolTip(), subtitle->text());
    m_window->resize(1000, 700);
    m_model->screenState().setBankFilter(BankFilter::matched);
    view->refreshNow();
    EXPECT_EQ(listed(), (QList<QUuid> { matched, both }));
    m_model->screenState().setBankFilter(BankFilter::all);
    view->refreshNow();
    EXPECT_EQ(listed().size(), 6);
    EXPECT_EQ(child<ThemedLabel>(view, u"bankSummary"_s)->text(), u"In \u20b91,050.00 \u00b7 Out \u20b9370.50"_s);

    // Nothing open: no Match button, and the tab placeholders.
    m_model->books().changeLib([](Library& library) {
        for (BankTransaction& t : library.transactions)
            t.ignored = true;
    });
    m_model->screenState().setBankFilter(BankFilter::toMatch);
    view->refreshNow();
    EXPECT_FALSE(child<VorraButton>(view, u"matchObvious"_s)->isVisibleTo(view));
    EXPECT_EQ(view->placeholderTitle(), u"Everything is matched"_s);
    m_model->books().changeLib([](Library& library) {
        library.transactions.removeIf([](const BankTransaction& t) { return t.isMatched(); });
    });
    m_model->screenState().setBankFilter(BankFilter::matched);
    view->refreshNow();
    EXPECT_EQ(view->placeholderTitle(), u"Nothing here"_s);
}

TEST_F(BankScreenTest, SuggestionsShowTheBestTwoAndMatchLinksTheExpense)
{
    const QUuid lineOut = addLine(u"UPI ACME HOSTING"_s, -50'000);
    addExpense(u"Acme Hosting"_s, 50'000, Day(2025, 6, 10));
    addExpense(u"Other"_s, 50'000, Day(2025, 6, 14));
    addExpense(u"Far"_s, 50'200, Day(2025, 6, 16));
    const QUuid nothing = addLine(u"ATM"_s, -99'999);
    BankView* view = openScreen();
    BankListView* list = child<BankListView>(view, u"bankLines"_s);
    ASSERT_EQ(view->lines()->line(0).id, lineOut);
    BankRow::Content content = list->content(0);
    ASSERT_EQ(content.suggestions.size(), 2);
    EXPECT_EQ(content.suggestions.at(0).title, u"Expense: Acme Hosting"_s);
    EXPECT_EQ(content.suggestions.at(1).title, u"Expense: Other"_s);
    EXPECT_EQ(list->content(1).noCandidate, u"No expense looks like this one."_s);
    (void)nothing;

    // A click on the first "Match" links the expense; the card then shows the link.
    const BankRow::Geometry g = list->rowGeometry(0);
    list->clickAt(0, g.matchButtons.at(0).center());
    EXPECT_TRUE(line(lineOut).expenseID.has_value());
    m_model->screenState().setBankFilter(BankFilter::all);
    view->refreshNow();
    EXPECT_EQ(list->content(0).linkTitle, u"Expense: Acme Hosting"_s);
    EXPECT_TRUE(list->content(0).suggestions.isEmpty());
}

// The index is made on a worker from the books of the moment; books changed before it is taken
// are what the cards' suggestions answer for, on this screen and on one made anew, which finds the
// index the model keeps.
TEST_F(BankScreenTest, SuggestionsAnswerForTheBooksChangedWhileTheyWereIndexed)
{
    const QUuid lineOut = addLine(u"UPI ACME HOSTING"_s, -50'000);
    const QUuid other = addExpense(u"Other"_s, 50'000, Day(2025, 6, 14));
    m_window = std::make_unique<TestWindow>();
    auto* view = m_window->add(new BankView(*m_model));
    const QUuid acme = addExpense(u"Acme Hosting"_s, 50'000, Day(2025, 6, 10));
    m_model->books().changeLib(
        [&](Library& library) { library.expenses.removeIf([&](const Expense& e) { return e.id == other; }); });
    view->refreshNow();
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->suggestions().waiting(); }, kPatientMs));
    BankListView* list = child<BankListView>(view, u"bankLines"_s);
    ASSERT_EQ(view->lines()->line(0).id, lineOut);
    ASSERT_EQ(list->content(0).suggestions.size(), 1);
    EXPECT_EQ(list->content(0).suggestions.at(0).suggestion.target.id, acme);

    BankSuggestions& kept = view->suggestions();
    m_window = std::make_unique<TestWindow>();
    BankView* again = m_window->add(new BankView(*m_model));
    EXPECT_EQ(&again->suggestions(), &kept);
    EXPECT_FALSE(again->suggestions().waiting());
    EXPECT_EQ(child<BankListView>(again, u"bankLines"_s)->content(0).suggestions.size(), 1);
}

TEST_F(BankScreenTest, ActionsMenuByStateAndEachActionReachesTheBooksOnce)
{
    const QUuid invoice = issuedInvoice(100'000); // 1,180.00 due
    const QUuid credit = addLine(u"NEFT"_s, 0);
    const QUuid debit = addLine(u"UPI SWIGGY"_s, -40'000, Day(2025, 6, 10));
    for (int i = 0; i < 9; ++i)
        addExpense(u"Near "_s + QString::number(i), 40'000 + i * 100, Day(2025, 6, 10));
    addExpense(u"Tied"_s, 40'000, Day(2025, 7, 10)); // 30 days after: offered, tied with Near 0
    addExpense(u"Too far"_s, 40'000, Day(2025, 7, 11)); // 31 days
    addExpense(u"Paired"_s, 40'000, Day(2025, 6, 10), QUuid::createUuid());

    std::unique_ptr<QMenu> menu(BankListView::actionsMenu(*m_model, line(credit), nullptr));
    EXPECT_EQ(titlesOf(menu.get()),
        (QStringList { u"Record as Payment On"_s, u"-"_s, u"Set Aside"_s, u"-"_s, u"Delete Line"_s }));
    // Delete Line, which cannot be taken back, is drawn apart from the rest, in brick.
    const QColor brick = Theme::color(Theme::brick, menu.get());
    EXPECT_TRUE(drawnIn(menu.get(), u"Delete Line"_s, brick));
    EXPECT_FALSE(drawnIn(menu.get(), u"Set Aside"_s, brick));
    const QList<BankActions::Choice> invoices = BankActions::openInvoices(m_model->books().lib());
    ASSERT_EQ(invoices.size(), 1);
    EXPECT_EQ(invoices.at(0).title,
        m_model->books().lib().document(invoice)->displayNumber() + u" \u00b7 Nandi Foods \u00b7 \u20b91,180.00"_s);

    menu.reset(BankListView::actionsMenu(*m_model, line(debit), nullptr));
    EXPECT_EQ(titlesOf(menu.get()),
        (QStringList { u"Create Expense"_s, u"Match to Expense"_s, u"-"_s, u"Set Aside"_s, u"-"_s, u"Delete Line"_s }));
    const QList<BankActions::Choice> expenses = BankActions::expenseCandidates(m_model->books().lib(), line(debit));
    ASSERT_EQ(expenses.size(), 8);
    EXPECT_EQ(expenses.at(0).title, u"10 Jun \u00b7 Near 0 \u00b7 \u20b9400.00"_s);
    EXPECT_EQ(expenses.at(1).title, u"10 Jul \u00b7 Tied \u00b7 \u20b9400.00"_s);
    EXPECT_EQ(expenses.at(7).title, u"10 Jun \u00b7 Near 6 \u00b7 \u20b9406.00"_s);

    // Create Expense: one expense, linked both ways, and a toast naming it.
    const qsizetype before = m_model->books().lib().expenses.size();
    actionNamed(menu.get(), u"Create Expense"_s)->trigger();
    ASSERT_EQ(m_model->books().lib().expenses.size(), before + 1);
    const Expense made = m_model->books().lib().expenses.last();
    EXPECT_EQ(line(debit).expenseID, made.id);
    EXPECT_EQ(made.bankTxnID, debit);
    ASSERT_TRUE(m_model->toast().current().has_value());
    EXPECT_EQ(m_model->toast().current()->text, u"Added "_s + made.vendor);

    menu.reset(BankListView::actionsMenu(*m_model, line(debit), nullptr));
    EXPECT_EQ(titlesOf(menu.get()), (QStringList { u"Unmatch"_s, u"-"_s, u"Delete Line"_s }));
    actionNamed(menu.get(), u"Unmatch"_s)->trigger();
    EXPECT_TRUE(line(debit).isOpen());
    EXPECT_FALSE(m_model->books().lib().expense(made.id)->bankTxnID.has_value());

    // A payment on the invoice, then Delete Line takes the payment off again.
    const QUuid money = addLine(u"NEFT NANDI"_s, 50'000);
    BankActions::payInvoice(*m_model, money, invoice);
    EXPECT_EQ(balance(m_model->books().lib(), *m_model->books().lib().document(invoice)), 68'000);
    BankActions::deleteLine(*m_model, money);
    EXPECT_EQ(balance(m_model->books().lib(), *m_model->books().lib().document(invoice)), 118'000);
    EXPECT_FALSE(std::any_of(m_model->books().lib().transactions.begin(), m_model->books().lib().transactions.end(),
        [&](const BankTransaction& t) { return t.id == money; }));

    // A refused payment tells why and changes nothing.
    const QUuid tooMuch = addLine(u"NEFT"_s, 10'000);
    m_model->books().changeLib([&](Library& library) {
        for (Document& d : library.documents)
            d.state = DocState::void_;
    });
    BankActions::payInvoice(*m_model, tooMuch, invoice);
    EXPECT_TRUE(line(tooMuch).isOpen());
    EXPECT_EQ(m_model->toast().current()->symbol, u"exclamationmark.triangle"_s);

    BankActions::setAside(*m_model, tooMuch);
    EXPECT_TRUE(line(tooMuch).ignored);
    menu.reset(BankListView::actionsMenu(*m_model, line(tooMuch), nullptr));
    EXPECT_EQ(titlesOf(menu.get()).at(0), u"Unmatch"_s);
}

// The button says it is busy and takes no press while the links are looked for; they land in one
// step, told by their count.
TEST_F(BankScreenTest, MatchTheObviousOnesShowsItIsBusyAndSaysHowMany)
{
    addLine(u"ATM"_s, -12'345);
    BankView* view = openScreen();
    auto* button = child<VorraButton>(view, u"matchObvious"_s);
    const int width = button->width();
    const auto matchAndWait = [&] {
        const quint64 revision = m_model->books().revision();
        button->click();
        EXPECT_EQ(button->text(), u"Matching\u2026"_s);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(m_model->books().revision(), revision);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_model->bankMatching().running(); }, kPatientMs));
        EXPECT_EQ(button->text(), u"Match the Obvious Ones"_s);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->width(), width);
    };
    const quint64 unmatched = m_model->books().revision();
    matchAndWait();
    EXPECT_EQ(m_model->toast().current()->text, u"Nothing clear-cut to match"_s);
    EXPECT_EQ(m_model->books().revision(), unmatched); // nothing written

    for (int i = 0; i < 3; ++i) {
        const QString vendor = u"Vendor"_s + QChar(u'A' + i);
        addExpense(vendor, 10'000 + i, Day(2025, 6, 10));
        addLine(u"UPI "_s + vendor.toUpper(), -(10'000 + i));
    }
    view->refreshNow();
    EXPECT_EQ(child<SegmentPicker>(view, u"bankTabs"_s)->items().at(0), u"To match (4)"_s);
    const quint64 revision = m_model->books().revision();
    matchAndWait();
    EXPECT_EQ(m_model->books().revision(), revision + 1);
    EXPECT_EQ(m_model->toast().current()->text, u"Matched 3"_s);
    view->refreshNow();
    EXPECT_EQ(child<SegmentPicker>(view, u"bankTabs"_s)->items().at(0), u"To match (1)"_s);
    EXPECT_EQ(view->lines()->rowCount(), 1);
}

// A card makes room for suggestions only when the matcher has some: one with none is as tall as
// its line of text, with no empty band under it. Only the cards near the view are measured and ask
// the matcher; a card whose narration is narrower than its length suggests (letters with combining
// accents) is measured before it comes into view and the list is laid out again around it.
TEST_F(BankScreenTest, CardsMakeRoomForSuggestionsOnlyWhenThereAreSomeAndOnlyCardsInViewAreWorkedOut)
{
    const QUuid two = addLine(u"UPI ACME"_s, -50'000);
    addExpense(u"Acme"_s, 50'000, Day(2025, 6, 10));
    addExpense(u"Other"_s, 50'000, Day(2025, 6, 12));
    const QUuid one = addLine(u"UPI BETA"_s, -61'000);
    addExpense(u"Beta"_s, 61'000, Day(2025, 6, 10));
    const QUuid none = addLine(u"UPI GAMA"_s, -99'999);
    // Many more open lines, the last ones with narrations of twice as many code units as letters.
    m_model->books().changeLib([](Library& library) {
        for (int i = 0; i < 300; ++i) {
            const QString text = i < 280 ? u"UPI SHOP "_s + QString::number(i) : u"e\u0301"_s.repeated(80);
            library.transactions.append(BankTransaction(Day(2025, 5, 1), text, -1'000 - i));
        }
    });
    BankView* view = openScreen();
    BankListView* list = child<BankListView>(view, u"bankLines"_s);
    // Measured again once the matcher can answer.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->rowMeasured(0) && list->rowMeasured(3); }, kPatientMs));
    ASSERT_EQ(view->lines()->line(0).id, two);
    ASSERT_EQ(view->lines()->line(1).id, one);
    ASSERT_EQ(view->lines()->line(2).id, none);
    EXPECT_EQ(list->content(0).suggestions.size(), 2);
    EXPECT_EQ(list->content(1).suggestions.size(), 1);
    EXPECT_TRUE(list->content(2).suggestions.isEmpty());
    EXPECT_TRUE(list->content(3).suggestions.isEmpty());
    EXPECT_EQ(list->rowHeight(0), list->rowHeight(1));
    EXPECT_LT(list->rowHeight(2), list->rowHeight(1));
    EXPECT_EQ(list->rowHeight(2), list->rowHeight(3));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(list->visualRect(list->model()->index(row, 0)).height(), list->rowGeometry(row).height) << row;
    // Under the card's lowest part, only its padding.
    const BankRow::Geometry noSuggestion = list->rowGeometry(2);
    const int lowest = std::max({ noSuggestion.note.bottom(), noSuggestion.date.bottom(), noSuggestion.menu.bottom() });
    EXPECT_LE(noSuggestion.card.bottom() - lowest, 12);

    const int accented = view->lines()->rowCount() - 1;
    EXPECT_FALSE(list->rowMeasured(accented));
    EXPECT_GT(list->rowHeight(accented), list->rowHeight(3)); // guessed at two lines
    BankSuggestions& asked = view->suggestions();
    EXPECT_LT(asked.linesWorkedOut(), 20);

    list->scrollTo(list->model()->index(accented, 0));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int row = accented - 5; row <= accented; ++row) {
                if (!list->rowMeasured(row))
                    return false;
            }
            return true;
        },
        kPatientMs));
    for (int row = accented - 5; row <= accented; ++row) {
        EXPECT_EQ(list->visualRect(list->model()->index(row, 0)).height(), list->rowGeometry(row).height) << row;
    }
    EXPECT_EQ(list->rowHeight(accented), list->rowHeight(3)); // one line
    (void)list->grab();
    EXPECT_LT(asked.linesWorkedOut(), 40);
}

// A narration holding a sign that a font taller than the narration's draws (the Arabic number sign
// U+0600, drawn under the digits after it) has lines as tall as that font's: the line is drawn whole,
// its ink ending above the foot of the room it is given, as a plain narration's does, and the card
// is as tall as it is drawn.
TEST_F(BankScreenTest, ANarrationsLinesAreAsTallAsTheSignsTheyHold)
{
    const QUuid sign = addLine(u"\u0600123 UPI ZORBA CABS"_s, -45'000, Day(2025, 6, 11));
    addLine(u"123 UPI ZORBA CABS"_s, -45'000, Day(2025, 6, 10));
    BankView* view = openScreen();
    BankListView* list = child<BankListView>(view, u"bankLines"_s);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->rowMeasured(0) && list->rowMeasured(1); }, kPatientMs));
    const int signRow = view->lines()->line(0).id == sign ? 0 : 1;
    const QImage drawn = list->viewport()->grab().toImage();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row == signRow ? "with the sign" : "plain");
        const QRect card = list->visualRect(list->model()->index(row, 0));
        const BankRow::Geometry g = list->rowGeometry(row);
        EXPECT_EQ(card.height(), g.height);
        const QRect narration = g.narration.translated(0, card.top());
        int lowestInk = -1;
        for (int y = narration.top(); y <= narration.bottom(); ++y) {
            for (int x = narration.left(); x <= narration.right(); ++x) {
                if (qGray(drawn.pixel(x, y)) < 140)
                    lowestInk = y;
            }
        }
        EXPECT_GT(lowestInk, narration.top()) << "no narration drawn";
        EXPECT_LT(lowestInk, narration.bottom()) << "the narration is cut at its foot";
    }
    EXPECT_GT(list->rowHeight(signRow), list->rowHeight(1 - signRow));
}

TEST_F(BankScreenTest, ACardReadsLikeItselfAndItsButtonsAnswerTheKeyboardAndAssistiveTechnology)
{
    const QUuid hosting = addLine(u"UPI ACME HOSTING"_s, -50'000);
    addExpense(u"Acme Hosting"_s, 50'000, Day(2025, 6, 10));
    const QUuid atm = addLine(u"ATM"_s, -99'999);
    BankView* view = openScreen();
    BankListView* list = child<BankListView>(view, u"bankLines"_s);

    QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(list);
    ASSERT_EQ(cards->childCount(), 2);
    QAccessibleInterface* card = cards->child(0);
    const QString reason = list->content(0).suggestions.at(0).suggestion.reason;
    EXPECT_EQ(card->text(QAccessible::Name),
        u"10 Jun, UPI ACME HOSTING, \u2212500.00, suggested Expense: Acme Hosting, "_s + reason);
    QStringList buttons;
    for (int i = 0; i < card->childCount(); ++i)
        buttons.append(card->child(i)->text(QAccessible::Name));
    EXPECT_EQ(buttons, (QStringList { u"Match Expense: Acme Hosting"_s, u"Actions for this bank line"_s }));
    EXPECT_EQ(card->child(1)->role(), QAccessible::ButtonMenu);

    // Tab brings the keyboard to the first card, read with its figures, after the tabs; its buttons
    // follow by Tab; Return presses one.
    child<SegmentPicker>(view, u"bankTabs"_s)->segment(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(child<SegmentPicker>(view, u"bankTabs"_s)->segment(2), Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    const RowFocus* focus = RowFocus::of(list);
    EXPECT_EQ(std::pair(focus->row(), focus->part()), std::pair(0, -1));
    EXPECT_TRUE(card->state().focused);
    EXPECT_TRUE(card->state().focusable);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(std::pair(focus->row(), focus->part()), std::pair(0, 0));
    EXPECT_TRUE(card->child(0)->state().focused);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(line(hosting).expenseID.has_value());

    // Its actions menu, pressed from assistive technology, shows as the button's child.
    view->refreshNow();
    QAccessibleInterface* actions = QAccessible::queryAccessibleInterface(list)->child(0);
    ASSERT_TRUE(actions);
    actions = actions->child(actions->childCount() - 1);
    EXPECT_EQ(actions->text(QAccessible::Name), u"Actions for this bank line"_s);
    bool shown = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QMenu* menu = list->findChild<QMenu*>();
        if (!menu || !menu->isVisible())
            return;
        look.stop();
        shown = actions->childCount() == 1 && actions->child(0)->object() == menu;
        menu->close();
    });
    look.start(10);
    actions->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_TRUE(QTest::qWaitFor([&look] { return !look.isActive(); }, kPatientMs)) << "the menu never showed";
    EXPECT_TRUE(shown);
    EXPECT_FALSE(line(atm).isMatched());
}

// On a wide window the cards keep to a readable column in the middle of the screen, flush with the
// header and the tabs above them, the scroll bar shown at the screen's edge; narrower than the
// column, they fill the screen as before.
TEST_F(BankScreenTest, CardsKeepToAReadableColumn)
{
    for (int i = 0; i < 30; ++i)
        addLine(u"UPI CAFE %1"_s.arg(i), -1000 - i, Day(2025, 6, 1 + i % 28));
    BankView* view = openScreen();
    auto* list = child<BankListView>(view, u"bankLines"_s);
    auto placed = [&](const QString& name) {
        auto* widget = child<QWidget>(view, name);
        return QRect(widget->mapTo(view, QPoint(0, 0)), widget->size());
    };
    for (const int width : { 1000, 1920 - Theme::railWidth }) {
        m_window->resize(width + 20, 700); // the window's margins are 10
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->width() == width; }, kPatientMs));
        QApplication::processEvents();
        ASSERT_TRUE(list->verticalScrollBar()->isVisible());
        const int column = std::min(width - 2 * 24, Measure::content);
        const int left = (width - column) / 2;
        const QRect card = list->rowGeometry(0).card.translated(list->viewport()->mapTo(view, QPoint(0, 0)));
        SCOPED_TRACE(width);
        EXPECT_EQ(card.left(), left);
        EXPECT_EQ(placed(u"pageTitle"_s).left(), left);
        EXPECT_EQ(placed(u"bankTabs"_s).left(), left);
        if (column == Measure::content) {
            EXPECT_EQ(card.right(), left + column - 1);
            EXPECT_EQ(placed(u"importStatement"_s).right(), left + column - 1);
        }
    }
}

// The last line to match set aside or matched from the keyboard leaves the keyboard on the words
// that say everything is matched, which a screen reader reads, not on whatever followed the list.
TEST_F(BankScreenTest, TheLastLineMatchedLeavesTheKeyboardOnTheWordsThatSaySo)
{
    const QUuid only = addLine(u"UPI SWIGGY"_s, -40'000);
    BankView* view = openScreen();
    auto* list = child<BankListView>(view, u"bankLines"_s);
    QApplication::setActiveWindow(view->window());
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, kPatientMs));
    // Every control the keyboard passes through on the way is heard: it goes straight to the words.
    QStringList passed;
    const auto heard = QObject::connect(qApp, &QApplication::focusChanged, [&passed](QWidget*, QWidget* now) {
        passed.append(
            now ? QString::fromLatin1(now->metaObject()->className()) + u' ' + now->objectName() : u"nothing"_s);
    });
    BankActions::setAside(*m_model, only);
    view->refreshNow();
    QApplication::processEvents();
    QObject::disconnect(heard);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(str(focus->objectName()), "emptyStateWords");
    EXPECT_EQ(str(focus->accessibleName()), "Everything is matched");
    EXPECT_TRUE(view->isAncestorOf(focus));
    EXPECT_EQ(str(passed.join(u", "_s)), "ThemedLabel emptyStateWords");
}
