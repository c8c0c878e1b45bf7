#include "ShellTestSupport.h"

#include "Pieces/FitLabel.h"
#include "Pieces/LinkButton.h"
#include "Pieces/ThemedLabel.h"
#include "RootView/Banner.h"
#include "RootView/CoinSlot.h"
#include "RootView/Motion.h"
#include "RootView/Rail.h"
#include "RootView/RailItem.h"
#include "RootView/ScreenStack.h"
#include "RootView/ToastOverlay.h"
#include "Views/ToastView.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"

#include <QAccessible>
#include <QLabel>
#include <QVariantAnimation>

using namespace Qt::Literals::StringLiterals;

namespace {
class RootViewTest : public ShellTest {
protected:
    void TearDown() override
    {
        Motion::shared().setReduced(false);
        ShellTest::TearDown();
    }

    // Runs the toast's movement to its end.
    void finishMotion(ToastOverlay* overlay)
    {
        ASSERT_TRUE(QTest::qWaitFor([overlay] { return !overlay->isAnimating(); }, kPatientMs));
    }
};

Expense zeroExpense()
{
    Expense expense(*Day::fromIso(u"2025-06-01"));
    expense.vendor = u"Café"_s;
    return expense;
}
} // namespace

TEST_F(RootViewTest, RailShowsTheBooksAndTheScreen)
{
    RootView& view = root();
    Rail* rail = child<Rail>(&view, u"rail"_s);
    settle();
    EXPECT_EQ(rail->width(), Theme::railWidth);
    EXPECT_EQ(child<ThemedLabel>(rail, u"rail.business"_s)->text(), u"Your books"_s);
    for (Screen screen : Screens::all()) {
        RailItem* item = rail->item(screen);
        EXPECT_EQ(item->text(), Screens::title(screen));
        EXPECT_EQ(item->isSelected(), screen == Screen::vorra);
        EXPECT_EQ(item->badge(), std::nullopt);
    }
    EXPECT_EQ(rail->item(Screen::vorra)->symbol(), u"archivebox.fill"_s);
    EXPECT_EQ(rail->item(Screen::bank)->symbol(), u"building.columns"_s);

    // A name of spaces is a name; a long one stays on one line.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"   "_s; });
    settle();
    EXPECT_EQ(child<ThemedLabel>(rail, u"rail.business"_s)->text(), u"   "_s);
    m_model->books().changeLib(
        [](Library& lib) { lib.business.name = u"Pixel & Paper Design Studio of Greater Bengaluru"_s; });
    settle();
    EXPECT_TRUE(child<ThemedLabel>(rail, u"rail.business"_s)->text().endsWith(u"…"_s));
    EXPECT_LE(child<ThemedLabel>(rail, u"rail.business"_s)->sizeHint().height(),
        QFontMetrics(child<ThemedLabel>(rail, u"rail.business"_s)->font()).height() + 2);

    // A click selects the screen; the window shows it.
    QTest::mouseClick(rail->item(Screen::clients), Qt::LeftButton);
    EXPECT_EQ(m_model->screenState().screen(), Screen::clients);
    settle();
    EXPECT_TRUE(rail->item(Screen::clients)->isSelected());
    EXPECT_EQ(rail->item(Screen::clients)->symbol(), u"person.2.fill"_s);
    EXPECT_FALSE(rail->item(Screen::vorra)->isSelected());
    auto* screens = child<ScreenStack>(&view, u"screens"_s);
    EXPECT_EQ(screens->current(), screens->screenWidget(Screen::clients));
    QTest::mouseClick(rail->item(Screen::clients), Qt::LeftButton);
    EXPECT_TRUE(rail->item(Screen::clients)->isSelected());
}

// The window is drawn while the books are read: the rail at once, the screens, which would show
// empty books, on blank paper until the books are in, and only then made.
TEST_F(RootViewTest, ScreensWaitOnBlankPaperWhileTheBooksAreRead)
{
    Library saved;
    saved.business.name = u"Asha Traders"_s;
    LibraryStore(tempPath(u"Read"_s)).save(saved);
    AppModel reading(tempPath(u"Read"_s), m_scheduler);
    bool loaded = false;
    reading.loadInBackground([&] { loaded = true; });
    RootView view(reading, views());
    auto* screens = child<ScreenStack>(&view, u"screens"_s);
    auto* paper = child<QWidget>(&view, u"readingBooks"_s);
    EXPECT_TRUE(child<Rail>(&view, u"rail"_s)->isVisibleTo(&view));
    EXPECT_TRUE(child<ThemedLabel>(&view, u"rail.business"_s)->text().isEmpty());
    EXPECT_FALSE(screens->isVisibleTo(&view));
    EXPECT_TRUE(paper->isVisibleTo(&view));
    EXPECT_EQ(screens->current(), nullptr);

    view.resize(1320, 820);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, kPatientMs));
    settle();
    EXPECT_NE(screens->screenWidget(Screen::vorra), nullptr);
    EXPECT_EQ(screens->current(), screens->screenWidget(Screen::vorra));
    EXPECT_TRUE(screens->isVisible());
    EXPECT_TRUE(screens->isEnabled());
    EXPECT_FALSE(paper->isVisible());
    EXPECT_EQ(child<ThemedLabel>(&view, u"rail.business"_s)->text(), u"Asha Traders"_s);
}

namespace {
// The texts of the labels under a widget, each as it is painted.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QWidget* under)
        : m_under(under)
    {
        qApp->installEventFilter(this);
    }
    ~PaintedTexts() override { qApp->removeEventFilter(this); }

    // What was painted under the part (the part itself included), in order.
    QStringList under(const QWidget* part) const
    {
        QStringList texts;
        for (const auto& [widget, text] : m_painted) {
            if (widget == part || part->isAncestorOf(widget))
                texts.append(text);
        }
        return texts;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && m_under->isAncestorOf(widget)) {
            if (auto* label = qobject_cast<QLabel*>(widget))
                m_painted.append({ widget, label->text() });
            else if (auto* fit = qobject_cast<FitLabel*>(widget))
                m_painted.append({ widget, fit->text() });
        }
        return false;
    }

private:
    QWidget* m_under;
    QList<std::pair<const QWidget*, QString>> m_painted;
};
} // namespace

// No frame of the home screen shows the empty books that stand in while the books are read: it is
// blank paper, then the books' own figures, read at once rather than counted up from nothing.
TEST_F(RootViewTest, TheHomeScreenIsNeverDrawnWithEmptyBooks)
{
    Library saved;
    saved.onboarded = true;
    saved.business.name = u"Asha Traders"_s;
    Expense expense(Day(2025, 6, 3));
    expense.vendor = u"Stationers"_s;
    expense.amount = 11800;
    saved.expenses.append(expense);
    LibraryStore(tempPath(u"Read"_s)).save(saved);
    AppModel reading(tempPath(u"Read"_s), m_scheduler);
    bool loaded = false;
    reading.loadInBackground([&] { loaded = true; });
    RootView view(reading, views());
    // The home screen is made once the books are in; every paint of the window is watched.
    const PaintedTexts painted(&view);

    view.resize(1320, 820);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, kPatientMs));
    const auto home = [&view] { return child<ScreenStack>(&view, u"screens"_s)->screenWidget(Screen::vorra); };
    const auto wentOut = [&] { return home() ? painted.under(child<QWidget>(home(), u"wentOut"_s)) : QStringList(); };
    // Until the figure of the books is drawn, however long a busy machine takes to draw it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wentOut().contains(u"₹118.00"_s); }, kPatientMs))
        << wentOut().join(u" | "_s).toStdString();
    EXPECT_FALSE(wentOut().contains(u"₹0.00"_s)) << wentOut().join(u" | "_s).toStdString();
    EXPECT_FALSE(painted.under(home()).contains(u"Start your vorra"_s));
}

// Books another program has open are waited for on blank paper under a banner that says so; once
// that program lets go of them, they come in by themselves.
TEST_F(RootViewTest, BooksOpenElsewhereWaitOnBlankPaperAndComeInByThemselves)
{
    Library saved;
    saved.business.name = u"Asha Traders"_s;
    LibraryStore(tempPath(u"Held"_s)).save(saved);
    auto other = std::make_unique<AppModel>(tempPath(u"Held"_s), m_scheduler);
    other->load();
    m_model->load(tempPath(u"Held"_s));
    RootView& view = root();
    settle();
    auto* screens = child<ScreenStack>(&view, u"screens"_s);
    auto* paper = child<QWidget>(&view, u"readingBooks"_s);
    auto* banner = child<Banner>(&view, u"banner.error"_s);
    EXPECT_FALSE(screens->isVisible());
    EXPECT_TRUE(paper->isVisible());
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(),
        u"Another Vorra (process "_s + QString::number(QCoreApplication::applicationPid())
            + u") has these books open. They open here once it quits."_s);
    EXPECT_TRUE(child<ThemedLabel>(&view, u"rail.business"_s)->text().isEmpty());

    other.reset();
    m_scheduler->advance(AppModel::kHeldBooksLookMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->books().loaded(); }, kPatientMs));
    settle();
    EXPECT_TRUE(screens->isVisible());
    EXPECT_TRUE(screens->isEnabled());
    EXPECT_FALSE(paper->isVisible());
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(child<ThemedLabel>(&view, u"rail.business"_s)->text(), u"Asha Traders"_s);
}

TEST_F(RootViewTest, RailBadgesFollowTheBooksOncePerChange)
{
    RootView& view = root();
    Rail* rail = child<Rail>(&view, u"rail"_s);
    settle();
    const int before = rail->badgeCache().computations();
    // Three writes in one turn: the rail counts once.
    for (int i = 0; i < 3; ++i)
        m_model->books().changeLib([](Library& lib) { lib.expenses.append(zeroExpense()); });
    settle();
    EXPECT_EQ(rail->badgeCache().computations(), before + 1);
    RailItem* expenses = rail->item(Screen::expenses);
    EXPECT_EQ(expenses->badge(), (RailBadge { u"3"_s, false }));
    EXPECT_EQ(expenses->accessibleName(), u"Expenses, 3"_s);
    // What the count counts is said after the name.
    EXPECT_EQ(expenses->accessibleDescription(), u"3 without an amount"_s);

    // A change of screen redraws the rail without counting again.
    m_model->screenState().setScreen(Screen::bank);
    settle();
    EXPECT_EQ(rail->badgeCache().computations(), before + 1);

    // The urgent badge is white on brick.
    m_model->books().changeLib([](Library& lib) {
        for (int i = 0; i < 2; ++i) {
            Document overdue(DocKind::invoice, *Day::fromIso(u"2025-04-01"), *Day::fromIso(u"2025-05-01"));
            overdue.state = DocState::issued;
            overdue.lines.append(Line(u"Design"_s, 1000, 500000, 1800));
            lib.documents.append(overdue);
        }
    });
    settle();
    RailItem* invoices = rail->item(Screen::invoices);
    ASSERT_EQ(invoices->badge(), (RailBadge { u"2"_s, true }));
    EXPECT_EQ(invoices->accessibleName(), u"Invoices, 2"_s);
    EXPECT_EQ(invoices->accessibleDescription(), u"2 overdue"_s);
    // Sampled at the capsule's left end, clear of the digit.
    const QPoint capsule(invoices->width() - 10 - 2, invoices->height() / 2);
    EXPECT_COLOR(pixelAt(invoices, capsule), Theme::color(Theme::brick, Theme::Appearance::light));
}

TEST_F(RootViewTest, ScanningLineCountsTheReceiptsBeingRead)
{
    EXPECT_EQ(Rail::scanningText(1), u"Reading 1 receipt…"_s);
    EXPECT_EQ(Rail::scanningText(2), u"Reading 2 receipts…"_s);
    EXPECT_EQ(Rail::scanningText(12), u"Reading 12 receipts…"_s);
    settle();
    EXPECT_EQ(child<Rail>(&root(), u"rail"_s)->scanningText(), QString());
    EXPECT_EQ(child<QWidget>(&root(), u"rail.scanning"_s)->isVisible(), false);
}

TEST_F(RootViewTest, SlotBobsUnlessMotionIsReduced)
{
    CoinSlot* slot = child<CoinSlot>(&root(), u"rail.slot"_s);
    settle();
    EXPECT_TRUE(slot->isBobbing());
    EXPECT_EQ(slot->toolTip(), u"Drop receipts here, or click to choose files (Ctrl+I)"_s);
    EXPECT_EQ(slot->accessibleName(), u"Add receipts"_s);
    Motion::shared().setReduced(true);
    EXPECT_FALSE(slot->isBobbing());
    EXPECT_EQ(slot->slipLift(), 11);
}

TEST_F(RootViewTest, ToastRestsAtTheBottomCentreAndItsButtonActs)
{
    RootView& view = root();
    auto* overlay = child<ToastOverlay>(&view, u"toastOverlay"_s);
    Motion::shared().setReduced(true);
    int undone = 0;
    m_model->toast().show(u"Deleted Café"_s, u"trash"_s, { u"Undo"_s, [&] { ++undone; } });
    ToastView* toast = child<ToastView>(&view, u"toast"_s);
    EXPECT_TRUE(toast->isVisible());
    finishMotion(overlay);
    const QRect capsule = toast->capsuleRect().translated(toast->pos());
    EXPECT_EQ(capsule.bottom() + 1, view.height() - ToastOverlay::bottomInset);
    EXPECT_LE(std::abs(capsule.center().x() - view.width() / 2), 1);
    EXPECT_EQ(toast->text(), u"Deleted Café"_s);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(toast);
    EXPECT_EQ(read->role(), QAccessible::AlertMessage);
    EXPECT_EQ(read->text(QAccessible::Name), u"Deleted Café Undo"_s);
    EXPECT_COLOR(pixelAt(toast, capsule.center() - toast->pos() + QPoint(0, capsule.height() / 2 - 3)),
        Theme::color(Theme::tinDeep, Theme::Appearance::light));

    // A newer message replaces the text in place.
    m_model->toast().show(u"Issued INV-7"_s, u"checkmark"_s);
    EXPECT_EQ(toast->text(), u"Issued INV-7"_s);
    EXPECT_FALSE(toast->actionButton()->isVisible());
    m_model->toast().show(u"Deleted Café"_s, u"trash"_s, { u"Undo"_s, [&] { ++undone; } });
    toast->actionButton()->click();
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(m_model->toast().current());
    finishMotion(overlay);
    EXPECT_FALSE(toast->isVisible());

    // A message with two actions: each button runs its own.
    int copied = 0;
    int shown = 0;
    m_model->toast().show(u"Couldn’t open your mail app."_s, u"exclamationmark.triangle"_s,
        { u"Copy Text"_s, [&] { ++copied; } }, { u"Show PDF"_s, [&] { ++shown; } });
    ASSERT_TRUE(toast->secondActionButton()->isVisible());
    toast->secondActionButton()->click();
    EXPECT_EQ(std::pair(copied, shown), std::pair(0, 1));
    EXPECT_FALSE(m_model->toast().current());
}

// A message with a very long unbroken name keeps clear of the rail, in the smallest window too; the
// name is cut short in its middle and the whole message stays the toast's text.
TEST_F(RootViewTest, ALongNameIsCutShortAndTheToastKeepsClearOfTheRail)
{
    RootView& view = root();
    auto* overlay = child<ToastOverlay>(&view, u"toastOverlay"_s);
    Motion::shared().setReduced(true);
    const QString name = u"Filed "_s + QString(300, u'x') + u".pdf"_s;
    for (const QSize size : { QSize(1320, 820), Theme::minWindow }) {
        view.resize(size);
        m_model->toast().show(name, u"tray.and.arrow.down"_s);
        finishMotion(overlay);
        ToastView* toast = child<ToastView>(&view, u"toast"_s);
        const QRect capsule = toast->capsuleRect().translated(toast->pos());
        EXPECT_GE(capsule.left(), Theme::railWidth) << size.width();
        EXPECT_EQ(toast->text(), name);
        const auto* shown = toast->findChild<ThemedLabel*>();
        EXPECT_TRUE(shown->text().startsWith(u"Filed xxx"_s)) << qPrintable(shown->text());
        EXPECT_TRUE(shown->text().endsWith(u"xxx.pdf"_s));
        EXPECT_TRUE(shown->text().contains(u"…"_s));
    }
}

// Each message is as wide as its own words and buttons need: a short one after a longer one shrinks
// the toast, whether the longer one had a button, a second one or none, and whether it came while the
// longer one showed or after it had gone.
TEST_F(RootViewTest, AShortMessageAfterALongerOneIsAsWideAsItsOwnWords)
{
    RootView& view = root();
    auto* overlay = child<ToastOverlay>(&view, u"toastOverlay"_s);
    auto* toast = child<ToastView>(&view, u"toast"_s);
    Motion::shared().setReduced(true);
    const Toast::Button undo { u"Undo"_s, [] {} };
    const Toast::Button copy { u"Copy Text"_s, [] {} };
    const Toast::Button show { u"Show PDF"_s, [] {} };
    const auto widthOf = [&](const QString& text, const Toast::Button& action, const Toast::Button& second) {
        m_model->toast().show(text, u"trash"_s, action, second);
        finishMotion(overlay);
        EXPECT_EQ(toast->geometry(), overlay->restingGeometry());
        return toast->capsuleRect().width();
    };
    const QString longer = u"Filed 2 receipts · 1 already filed · notes.csv is not a receipt"_s;
    const QString shorter = u"Deleted Cabvio"_s;
    // The short message's own width, shown first in a fresh run of the toast.
    const int own = widthOf(shorter, undo, {});
    m_model->toast().dismiss();
    finishMotion(overlay);
    const struct {
        const char* what;
        Toast::Button action, second;
        bool hiddenBetween;
    } cases[] = {
        { "without a button, still showing", {}, {}, false },
        { "with a button, still showing", undo, {}, false },
        { "with two buttons, still showing", copy, show, false },
        { "with two buttons, gone before", copy, show, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int wide = widthOf(longer, c.action, c.second);
        if (c.hiddenBetween) {
            m_model->toast().dismiss();
            finishMotion(overlay);
        }
        const int narrow = widthOf(shorter, undo, {});
        EXPECT_LT(narrow, wide);
        EXPECT_EQ(narrow, own);
        // The short message stands on one line, its words whole.
        const auto* shown = toast->findChild<ThemedLabel*>();
        EXPECT_EQ(shown->text(), shorter);
        EXPECT_LT(shown->height(), 2 * shown->fontMetrics().lineSpacing());
    }
}

TEST_F(RootViewTest, ToastMovesWithTheSpringOrTheShortEase)
{
    auto* overlay = child<ToastOverlay>(&root(), u"toastOverlay"_s);
    auto* toast = child<ToastView>(&root(), u"toast"_s);
    m_model->toast().show(u"Saved"_s, u"checkmark"_s);
    ASSERT_TRUE(overlay->isAnimating());
    // Part way (a quarter of its time, however long the machine took to get there), the toast is
    // still below its resting place.
    auto* motion = overlay->findChild<QVariantAnimation*>();
    ASSERT_TRUE(motion);
    motion->setCurrentTime(motion->duration() / 4);
    EXPECT_GT(toast->y(), overlay->restingGeometry().y());
    finishMotion(overlay);
    EXPECT_EQ(toast->geometry(), overlay->restingGeometry());

    // It hides after 2.6 s of the model's time, by the short ease when the desktop asks for less
    // motion.
    Motion::shared().setReduced(true);
    m_scheduler->advance(Toast::kHideAfterMs);
    EXPECT_FALSE(m_model->toast().current());
    EXPECT_EQ(motion->duration(), Motion::reducedDurationMs);
    EXPECT_EQ(motion->easingCurve().type(), QEasingCurve::InOutQuad);
    finishMotion(overlay);
    EXPECT_FALSE(toast->isVisible());
}

TEST_F(RootViewTest, WindowIsNeverSmallerThanItsMinimum)
{
    EXPECT_EQ(root().minimumSize(), Theme::minWindow);
    EXPECT_EQ(root().minimumSizeHint().expandedTo(root().minimumSize()), Theme::minWindow);
}

TEST_F(RootViewTest, DarkRailIsTinOnTheDarkPaper)
{
    Rail* rail = child<Rail>(&root(Theme::Appearance::dark), u"rail"_s);
    settle();
    EXPECT_COLOR(pixelAt(rail, QPoint(100, 300)), Theme::color(Theme::tinBody, Theme::Appearance::dark));
    EXPECT_COLOR(
        pixelAt(rail, QPoint(Theme::railWidth - 1, 300)), Theme::color(Theme::tinDeep, Theme::Appearance::dark));
    RailItem* home = rail->item(Screen::vorra);
    EXPECT_COLOR(pixelAt(home, QPoint(home->width() - 6, 4)), Theme::color(Theme::onTin, Theme::Appearance::dark));
}

// The rail is a list of tabs; pressing one from assistive technology chooses its screen as a click does.
TEST_F(RootViewTest, RailEntriesAreTabsThatAssistiveTechnologyPresses)
{
    Rail* rail = child<Rail>(&root(), u"rail"_s);
    settle();
    QAccessibleInterface* bank = QAccessible::queryAccessibleInterface(rail->item(Screen::bank));
    EXPECT_EQ(bank->role(), QAccessible::PageTab);
    EXPECT_EQ(bank->parent()->role(), QAccessible::PageTabList);
    EXPECT_EQ(bank->parent()->text(QAccessible::Name), u"Screens"_s);
    EXPECT_FALSE(bank->state().selected);
    bank->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(m_model->screenState().screen(), Screen::bank);
    settle();
    EXPECT_TRUE(bank->state().selected);
    // Pressed again, it stays chosen.
    bank->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_TRUE(rail->item(Screen::bank)->isSelected());
}

// The rail rings an entry only while the person's keys are on it, not when the window moved the
// focus there by itself because the control that held it went away.
TEST_F(RootViewTest, TheRailRingsOnlyTheEntryTheKeysAreOn)
{
    RootView& view = root();
    Rail* rail = child<Rail>(&view, u"rail"_s);
    m_model->screenState().setScreen(Screen::clients);
    settle();
    const QColor coin = Theme::color(Theme::coin, Theme::Appearance::light);
    const auto ringed
        = [&coin](RailItem* item) { return sameColor(pixelAt(item, QPoint(0, item->height() / 2)), coin, 24); };
    RailItem* home = rail->item(Screen::vorra);
    // The last control that takes the keys before the rail's first entry: clicked, then gone.
    QWidget* last = home->previousInFocusChain();
    while (last != home && !(last->isVisible() && last->isEnabled() && (last->focusPolicy() & Qt::TabFocus)))
        last = last->previousInFocusChain();
    ASSERT_NE(last, home);
    last->setFocus(Qt::MouseFocusReason);
    last->hide();
    settle();
    ASSERT_TRUE(home->hasFocus());
    EXPECT_FALSE(ringed(home));
    last->show();

    // Tab, pressed, brings the keys: the entry they land on is ringed.
    RailItem* expenses = rail->item(Screen::expenses);
    expenses->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(expenses, Qt::Key_Backtab);
    settle();
    ASSERT_TRUE(home->hasFocus());
    EXPECT_TRUE(ringed(home));
}
