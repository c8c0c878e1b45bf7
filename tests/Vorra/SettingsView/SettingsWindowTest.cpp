#include "SettingsTestSupport.h"

#include "Fields/PopUpPicker.h"
#include "SettingsView/SettingsPages.h"
#include "SettingsView/SettingsTabBar.h"
#include "SettingsView/SwitchButton.h"
#include "SettingsView/UpdateSettingsView.h"

#include <QAccessible>
#include <QScreen>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

TEST_F(SettingsTest, SixTabsInOrderWithBusinessFirst)
{
    SettingsWindow* window = openSettings();
    ASSERT_EQ(window->count(), 6);
    const QStringList titles { u"Business"_s, u"Tax"_s, u"Invoices"_s, u"Expenses"_s, u"Library"_s, u"Updates"_s };
    const QStringList symbols { u"building.2"_s, u"percent"_s, u"doc.text"_s, u"scroll"_s, u"archivebox"_s,
        u"app.badge"_s };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(child<SettingsTabBar>(window, u"settingsTabs"_s)->tab(i)->text(), titles[i]);
        EXPECT_EQ(child<SettingsTabBar>(window, u"settingsTabs"_s)->tab(i)->symbol(), symbols[i]);
    }
    EXPECT_EQ(window->currentIndex(), 0);
    EXPECT_TRUE(child<SettingsTabBar>(window, u"settingsTabs"_s)->tab(0)->isChecked());
    EXPECT_NE(window->findChild<UpdateSettingsView*>(u"updateSettingsView"_s), nullptr);

    // A dialog of tabs to assistive technology; a tab's press shows its page.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Dialog);
    QAccessibleInterface* library
        = QAccessible::queryAccessibleInterface(child<SettingsTabBar>(window, u"settingsTabs"_s)->tab(4));
    EXPECT_EQ(library->role(), QAccessible::PageTab);
    EXPECT_EQ(library->parent()->role(), QAccessible::PageTabList);
    library->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(window->currentIndex(), 4);
    EXPECT_TRUE(library->state().selected);
}

// 600 wide on every page and as tall as the page shown asks, within the screen's free height: on a
// screen 1080 tall the Business page is given all its rows, and on this 800-pixel one the window
// keeps room for its title bar and the page scrolls; a window lower down keeps its place, its pages
// scrolling within what is left below it. Library is shorter than Business.
TEST_F(SettingsTest, WindowFollowsTheHeightOfThePageShown)
{
    SettingsWindow* window = openSettings();
    const auto size = [&](int page) {
        QTest::mouseClick(child<SettingsTabBar>(window, u"settingsTabs"_s)->tab(page), Qt::LeftButton);
        settle();
        EXPECT_EQ(window->currentIndex(), page);
        EXPECT_TRUE(window->page(page)->isVisible());
        return window->size();
    };
    const QSize business = size(businessPage);
    EXPECT_EQ(business.width(), 600);
    auto* businessRows = qobject_cast<SettingsPage*>(window->page(businessPage));
    ASSERT_NE(businessRows, nullptr);
    const int free = window->screen()->availableGeometry().height();
    ASSERT_LT(free, 900);
    EXPECT_LE(business.height() + 30, free);
    EXPECT_GT(businessRows->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(window->pageHeight(businessPage, 1080 - 32), businessRows->contentHeight());
    EXPECT_GE(window->pageHeight(libraryPage, 1080 - 32), 440);
    // Lower on the screen, the window keeps its place and stays on the screen whichever page shows.
    window->move(window->x(), 200);
    settle();
    for (int page : { taxPage, invoicesPage, expensesPage, libraryPage, updatesPage }) {
        EXPECT_EQ(size(page).width(), 600) << page;
        EXPECT_LE(window->geometry().bottom(), window->screen()->availableGeometry().bottom()) << page;
    }
    window->move(window->x(), 0);
    settle();
    const QSize library = size(libraryPage);
    EXPECT_LT(library.height(), business.height());
    EXPECT_EQ(size(businessPage), business);
}

// An arrow key takes the keyboard to the next tab before it puts up that tab's page, so that what a
// screen reader says of the tab goes out at once, not after the page is built; and it chooses it.
TEST_F(SettingsTest, AnArrowKeyReachesTheTabBeforeItsPageShows)
{
    SettingsWindow* window = openSettings();
    auto* tabs = child<SettingsTabBar>(window, u"settingsTabs"_s);
    tabs->tab(businessPage)->setFocus(Qt::TabFocusReason);
    QList<int> pageOnArrival;
    const QMetaObject::Connection watch
        = QObject::connect(qApp, &QApplication::focusChanged, window, [&](QWidget*, QWidget* now) {
              for (int page : { businessPage, taxPage, invoicesPage }) {
                  if (now == tabs->tab(page))
                      pageOnArrival.append(window->currentIndex());
              }
          });
    QTest::keyClick(tabs->tab(businessPage), Qt::Key_Right);
    QTest::keyClick(tabs->tab(taxPage), Qt::Key_Right);
    QTest::keyClick(tabs->tab(invoicesPage), Qt::Key_Left);
    QObject::disconnect(watch);
    EXPECT_EQ(pageOnArrival, QList<int>({ businessPage, taxPage, invoicesPage }));
    EXPECT_TRUE(tabs->tab(taxPage)->hasFocus());
    EXPECT_TRUE(tabs->tab(taxPage)->isChecked());
    EXPECT_EQ(window->currentIndex(), taxPage);
    EXPECT_TRUE(window->page(taxPage)->isVisible());
}

// A tab chosen through its accessible action is the row's one stop of the Tab key, as one chosen
// with the arrow keys is, wherever the keyboard was: Shift+Tab from its page comes back to it, and
// the keyboard on another tab of the row goes to it.
TEST_F(SettingsTest, ATabChosenByItsActionIsTheStopOfTheTabKey)
{
    for (const bool onTheRow : { true, false }) {
        SCOPED_TRACE(onTheRow ? "the keyboard on the tabs" : "the keyboard in the page");
        SettingsWindow* window = openSettings(taxPage);
        auto* tabs = child<SettingsTabBar>(window, u"settingsTabs"_s);
        tabs->tab(taxPage)->setFocus(Qt::TabFocusReason);
        if (!onTheRow) {
            QTest::keyClick(tabs->tab(taxPage), Qt::Key_Tab);
            ASSERT_TRUE(window->page(taxPage)->isAncestorOf(QApplication::focusWidget()));
        }

        QAccessibleInterface* library = QAccessible::queryAccessibleInterface(tabs->tab(libraryPage));
        library->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        for (int turn = 0; turn < 3; ++turn)
            settle();
        EXPECT_EQ(window->currentIndex(), libraryPage);
        if (onTheRow) {
            EXPECT_TRUE(tabs->tab(libraryPage)->hasFocus());
            QTest::keyClick(tabs->tab(libraryPage), Qt::Key_Tab);
        }
        ASSERT_TRUE(window->page(libraryPage)->isAncestorOf(QApplication::focusWidget()));
        for (int key = 0; key < 40 && !qobject_cast<SettingsTab*>(QApplication::focusWidget()); ++key)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), tabs->tab(libraryPage));
    }
}

TEST_F(SettingsTest, ARegimeChosenOnTheTaxPageShowsOnTheBusinessPageAtOnce)
{
    SettingsWindow* window = openSettings(taxPage);
    auto* regime = find<PopUpPicker>(u"taxRegime"_s);
    regime->setCurrentIndex(2);
    emit regime->activated(2);
    settle();
    window->setCurrentIndex(businessPage);
    EXPECT_FALSE(find<QWidget>(u"bankIFSC"_s)->isVisible());
    window->setCurrentIndex(taxPage);
    regime->setCurrentIndex(0);
    emit regime->activated(0);
    settle();
    window->setCurrentIndex(businessPage);
    EXPECT_TRUE(find<QWidget>(u"bankIFSC"_s)->isVisible());
}

TEST_F(SettingsTest, OneSettingsWindowRaisedWhenAskedAgain)
{
    QPointer<SettingsWindow> first = showSettingsWindow(*m_model);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(showSettingsWindow(*m_model), first.data());
    first->close();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // Without the self-update's section there is no Updates tab.
    QPointer<SettingsWindow> second = showSettingsWindow(*m_model, nullptr, {});
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(second->currentIndex(), 0);
    EXPECT_EQ(second->count(), 5);
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Escape closes the window wherever the keyboard is in it: a field, a check box, a closed list, a tab.
TEST_F(SettingsTest, EscapeClosesTheWindowFromAnyControl)
{
    loadLibrary();
    const QList<std::pair<int, QString>> places { { businessPage, u"upiID"_s }, { businessPage, u"showUPIQR"_s },
        { taxPage, u"taxRegime"_s }, { businessPage, u"settingsTabs"_s } };
    for (const auto& [page, name] : places) {
        SCOPED_TRACE(qPrintable(name));
        SettingsWindow* window = openSettings(page);
        QWidget* control = find<QWidget>(name);
        while (control->focusProxy())
            control = control->focusProxy();
        if (auto* field = control->findChild<QLineEdit*>())
            control = field;
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(window->isVisible());
    }
}

// A page drawn whole (the screenshot mode's pictures) is as tall as its sections, with no scroll
// bar, where a page given less than its rows (a short screen's settings window) scrolls.
TEST_F(SettingsTest, APageDrawnWholeIsAsTallAsItsSections)
{
    loadLibrary();
    m_model->books().changeLib([](Library& library) {
        for (int i = 0; i < 10; ++i)
            library.categories.append(Category(u"Extra"_s, u"tag"_s, u"7D7466"_s, true));
    });
    auto* page = show(new ExpenseSettings(*m_model));
    EXPECT_LT(page->height(), page->contentHeight());
    EXPECT_GT(page->verticalScrollBar()->maximum(), 0);
    page->fitContent();
    m_window->resize(m_window->width(), page->sizeHint().height() + 40);
    settle();
    EXPECT_GT(page->height(), 560);
    EXPECT_EQ(page->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(page->verticalScrollBar()->isVisible());
}

// An on switch shows on the dark window: its track takes the light accent there, not the rail's
// navy that sinks into the dark paper.
TEST_F(SettingsTest, AnOnSwitchStandsOutOnTheDarkWindow)
{
    for (const auto appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        auto* on = show(new SwitchButton, appearance);
        on->setChecked(true);
        const QColor track = pixelAt(on, QPoint(6, on->height() / 2));
        const bool dark = appearance == Theme::Appearance::dark;
        EXPECT_COLOR(track, Theme::color(dark ? Theme::tin : Theme::tinBody, appearance));
    }
}
