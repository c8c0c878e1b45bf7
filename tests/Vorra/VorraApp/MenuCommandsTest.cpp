/*
 * Checks the menu bar of a launched main window: what the commands are called, how they are
 * ordered, what they change, and how a menu behaves under real key and mouse events. Most tests
 * launch through launchNormally(), which first saves an empty library, then find actions by object
 * name through MenuCommands. Results are read from the model that the test shares with its
 * delegate, and from the count kept by the replaced quit. The test of unreadable books launches
 * with launchAndWait() instead, because launchNormally() would write a good library over the
 * damaged one. Tests that send input make the window active first.
 */
#include "ShellAppTestSupport.h"

#include "AppModel/IncomingFiles.h"
#include "RootView/Banner.h"
#include "RootView/Rail.h"
#include "RootView/RootView.h"
#include "RootView/ScreenStack.h"
#include "Vorra/Typing/Typist.h"
#include "support/Patience.h"

#include "Quorix/Quorix.h"
#include "Updater/Updater.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class MenuCommandsTest : public DelegateTest {
protected:
    // Each call launches again through launchNormally(), which also writes an empty library to the
    // library path. Keep the returned reference when several lookups follow, and don't call this
    // between a change to the library file and the check of it.
    MenuCommands& commands() { return *child<MenuCommands>(&launchNormally(), u"menuCommands"_s); }

    // The items of a menu by object name, separators as "-".
    QStringList items(const QString& menu)
    {
        QStringList names;
        // Launches too, by way of commands(). The menu's name must exist, as the result is used
        // without a check. An action without a name gives an empty entry, so it still shows up as
        // a difference in a comparison.
        for (QAction* action : commands().menu(menu)->actions())
            names.append(action->isSeparator() ? u"-"_s : action->objectName());
        return names;
    }
};

} // namespace

TEST_F(MenuCommandsTest, EveryCommandHasItsTextAndShortcut)
{
    // The state expected right after a launch. The preview row says "Hide" because the preview is
    // shown then; its text turns with the model, so this row holds only until the preview is
    // toggled.
    const struct {
        const char* name;
        const char* text;
        const char* shortcut;
    } table[] = {
        { "newExpenseAction", "New Expense", "Ctrl+N" },
        { "newInvoiceAction", "New Invoice", "Ctrl+Shift+N" },
        { "newEstimateAction", "New Estimate", "Ctrl+Shift+E" },
        { "newMileageTripAction", "New Mileage Trip", "" },
        { "newClientAction", "New Client", "" },
        { "addReceiptsAction", "Add Receipts…", "Ctrl+I" },
        { "importStatementAction", "Import Bank Statement…", "Ctrl+Shift+I" },
        { "exportYearAction", "Export Year-End Bundle…", "Ctrl+Alt+E" },
        { "quitAction", "Quit", "Ctrl+Q" },
        { "settingsAction", "Settings…", "Ctrl+," },
        { "togglePreviewAction", "Hide Invoice Preview", "Ctrl+Alt+P" },
        { "goVorraAction", "The Vorra", "Ctrl+1" },
        { "goExpensesAction", "Expenses", "Ctrl+2" },
        { "goInvoicesAction", "Invoices", "Ctrl+3" },
        { "goClientsAction", "Clients", "Ctrl+4" },
        { "goBankAction", "Bank", "Ctrl+5" },
        { "goReportsAction", "Reports", "Ctrl+6" },
        { "recurringAction", "Recurring Expenses…", "" },
        { "ratesAction", "Exchange Rates…", "" },
        { "helpAction", "Vorra Help", "" },
        { "aboutAction", "About Vorra", "" },
        { "checkForUpdatesAction", "Check for Updates…", "" },
    };
    // One launch serves the whole table.
    MenuCommands& menus = commands();
    for (const auto& row : table) {
        QAction* action = menus.action(QString::fromUtf8(row.name));
        // Stops the test here, since the lines below use the pointer.
        ASSERT_NE(action, nullptr) << row.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(row.text)) << row.name;
        // Compares parsed key sequences, so the spelling in the table needs only to name the same
        // keys.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromUtf8(row.shortcut))) << row.name;
        EXPECT_TRUE(action->isEnabled()) << row.name;
    }
    // Every action has a name of its own.
    QStringList names;
    // Goes over all the actions that the commands list, so one missing from the table above is
    // still held to having a name of its own.
    for (QAction* action : menus.actions())
        names.append(action->objectName());
    // removeDuplicates() returns how many entries it took out, so 0 means that no two actions
    // share a name.
    EXPECT_EQ(names.removeDuplicates(), 0);
    // Still finds a single unnamed action after the line above, because removing duplicates keeps
    // the first of each.
    EXPECT_FALSE(names.contains(QString()));
}

TEST_F(MenuCommandsTest, MenusAreOrderedAsOnTheDesktop)
{
    QStringList menus;
    // Each entry of the bar must own a menu, as its name is read from action->menu() without a
    // check.
    for (QAction* action : launchNormally().menuBar()->actions())
        menus.append(action->menu()->objectName());
    EXPECT_EQ(menus, (QStringList { u"fileMenu"_s, u"editMenu"_s, u"viewMenu"_s, u"goMenu"_s, u"helpMenu"_s }));
    EXPECT_EQ(items(u"fileMenu"_s),
        (QStringList { u"newExpenseAction"_s, u"newInvoiceAction"_s, u"newEstimateAction"_s, u"newMileageTripAction"_s,
            u"newClientAction"_s, u"-"_s, u"addReceiptsAction"_s, u"importStatementAction"_s, u"-"_s,
            u"exportYearAction"_s, u"-"_s, u"quitAction"_s }));
    // Only the last place of the Edit menu is fixed here; the items before it may change without
    // touching this test.
    EXPECT_EQ(items(u"editMenu"_s).last(), u"settingsAction"_s);
    EXPECT_EQ(
        items(u"helpMenu"_s), (QStringList { u"helpAction"_s, u"-"_s, u"aboutAction"_s, u"checkForUpdatesAction"_s }));
}

// The Help menu offers only what the build can do: with an update feed, "Check for Updates…" after
// "About Vorra"; without one, no such item at all, rather than one whose window says that updates
// are off. The kit's own command decides, over an updater of each kind.
TEST_F(MenuCommandsTest, HelpOffersCheckForUpdatesOnlyInABuildThatChecks)
{
    // The two rows differ in whether the bundle has a feed at all, and the expected menu follows
    // from that alone.
    const struct {
        const char* build;
        std::optional<QString> feed;
        QStringList help;
    } builds[] = {
        { "with a feed", u"http://127.0.0.1:1/feed.json"_s,
            { u"helpAction"_s, u"-"_s, u"aboutAction"_s, u"checkForUpdatesAction"_s } },
        { "without a feed", std::nullopt, { u"helpAction"_s, u"-"_s, u"aboutAction"_s } },
    };
    for (const auto& build : builds) {
        SCOPED_TRACE(build.build);
        BundleInfo bundle;
        bundle.shortVersion = u"1.0"_s;
        bundle.name = u"Vorra"_s;
        bundle.feedURL = build.feed;
        // Made before the delegate of this pass and kept in a settings file under the test's
        // temporary folder, apart from the program's own settings.
        Updater updater(bundle, std::make_unique<QSettings>(tempPath(u"updates.ini"_s), QSettings::IniFormat));
        makeDelegate();
        m_delegate->makeCheckForUpdatesAction
            = [&updater](QObject* parent) { return Quorix::makeCheckForUpdatesAction(parent, &updater); };
        EXPECT_EQ(items(u"helpMenu"_s), build.help);
        // Looks through the whole window, not just the menu: without a feed the action must not
        // exist anywhere, even unlisted.
        EXPECT_EQ(
            m_delegate->window()->findChild<QAction*>(u"checkForUpdatesAction"_s) != nullptr, build.feed.has_value());
        m_delegate.reset(); // the menus go before their updater
    }
}

TEST_F(MenuCommandsTest, CommandsSetTheModelsScreenSheetAndPreview)
{
    MainWindow& window = launchNormally();
    MenuCommands& menus = *child<MenuCommands>(&window, u"menuCommands"_s);
    // Shortcuts act in the active window, so the key presses below depend on this.
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window, kPatientMs);

    // Ctrl+1 to Ctrl+6 reach the screens in their order; the shown one is checked.
    for (int n = 1; n <= 6; ++n) {
        // The digit keys are consecutive: n = 3 presses Qt::Key_3 and expects Screens::all()[2].
        // Reordering that list therefore changes which shortcut reaches which screen.
        QTest::keyClick(&window, Qt::Key(Qt::Key_0 + n), Qt::ControlModifier);
        const Screen screen = Screens::all()[n - 1];
        EXPECT_EQ(m_model->screenState().screen(), screen) << n;
        EXPECT_TRUE(menus.action(MenuCommands::goActionName(screen))->isChecked());
    }

    menus.action(u"exportYearAction"_s)->trigger();
    EXPECT_EQ(m_model->screenState().sheet(), Sheet::exportYear());
    // Cleared between commands, so that each expectation sees the sheet its own command set and
    // not the one before.
    m_model->screenState().setSheet(std::nullopt);
    menus.action(u"recurringAction"_s)->trigger();
    EXPECT_EQ(m_model->screenState().sheet(), Sheet::recurring());
    m_model->screenState().setSheet(std::nullopt);
    menus.action(u"ratesAction"_s)->trigger();
    EXPECT_EQ(m_model->screenState().sheet(), Sheet::rates());
    m_model->screenState().setSheet(std::nullopt);
    // Lets the pending work of opening and closing the sheets run before the window is made active
    // again for the keys below.
    QApplication::processEvents();
    QApplication::setActiveWindow(&window); // back from the sheets

    QAction* preview = menus.action(u"togglePreviewAction"_s);
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(m_model->screenState().showPreview());
    EXPECT_EQ(preview->text(), u"Show Invoice Preview"_s);
    // Set on the model, not through the action, to show that the text follows the state whoever
    // changes it.
    m_model->screenState().setShowPreview(true); // from anywhere
    EXPECT_EQ(preview->text(), u"Hide Invoice Preview"_s);

    // The New commands make drafts with no client given.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    // Asserted before the indexing below. The order matters as well: the invoice made first is at
    // 0 and the estimate at 1.
    ASSERT_EQ(m_model->books().lib().documents.size(), 2);
    EXPECT_EQ(m_model->books().lib().documents[0].kind, DocKind::invoice);
    EXPECT_EQ(m_model->books().lib().documents[1].kind, DocKind::estimate);
    // The estimate was made last, so it too leads to the invoices screen.
    EXPECT_EQ(m_model->screenState().screen(), Screen::invoices);
    menus.action(u"newClientAction"_s)->trigger();
    EXPECT_EQ(m_model->books().lib().clients.size(), 1);

    menus.action(u"quitAction"_s)->trigger();
    // The delegate's quit is replaced by a counter, so the test's own event loop goes on, and 1
    // means that quitting was asked for just once.
    EXPECT_EQ(m_quits, 1);
}

TEST(MenuCommands, HelpAddressIsASecureWebPage)
{
    // Strict parsing makes a malformed address invalid instead of quietly repairing it.
    const QUrl address(MenuCommands::helpAddress(), QUrl::StrictMode);
    EXPECT_TRUE(address.isValid());
    EXPECT_EQ(address.scheme(), u"https"_s);
}

// Books that could not be read take no edit that quitting would drop: the screens take no input,
// the commands that add to the books are off, files dropped are refused, and the banner says why.
TEST_F(MenuCommandsTest, BooksThatCouldNotBeReadAreReadOnlyAndSaySo)
{
    // Has to come before the launch, which is when the books are read.
    damageLibraryFile();
    launchAndWait();
    MainWindow& window = *m_delegate->window();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window, kPatientMs);
    // The rest means nothing unless the load really failed.
    ASSERT_TRUE(m_model->books().loadError());

    EXPECT_FALSE(child<ScreenStack>(&window, u"screens"_s)->isEnabled());
    // The rail stays usable, so the person can still move between screens while their contents
    // take no input.
    EXPECT_TRUE(child<Rail>(&window, u"rail"_s)->isEnabled());
    // Only the ending is compared; what the banner says before it is left open.
    EXPECT_TRUE(child<Banner>(&window, u"banner.error"_s)
                    ->text()
                    .endsWith(u"Nothing can be changed until Vorra can read its books."_s));
    EXPECT_FALSE(child<MenuCommands>(&window, u"menuCommands"_s)->action(u"newExpenseAction"_s)->isEnabled());
    EXPECT_FALSE(child<MenuCommands>(&window, u"menuCommands"_s)->action(u"importStatementAction"_s)->isEnabled());
    EXPECT_TRUE(child<MenuCommands>(&window, u"menuCommands"_s)->action(u"settingsAction"_s)->isEnabled());

    // The shortcuts are tried as well as the enabled flags, and the empty expenses and documents
    // below show that they did nothing.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // The refusal is told later, through the toast, so it is waited for below.
    IncomingFiles::drop(*m_model, { QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif") });
    const auto shown = [this] { return m_model->toast().current() ? m_model->toast().current()->text : QString(); };
    const QString refused = u"“quicken.qif” wasn’t imported: Nothing can be changed until Vorra can read its books."_s;
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == refused; }, kPatientMs));
    // Repeats the wait's condition so that a timeout prints the message that was shown instead.
    EXPECT_EQ(shown(), refused);
    // Goes straight to the books, past the disabled screens and commands: the refusal must hold
    // there too, so the name stays empty.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Lost"_s; });
    EXPECT_TRUE(m_model->books().lib().expenses.isEmpty());
    EXPECT_TRUE(m_model->books().lib().documents.isEmpty());
    EXPECT_TRUE(m_model->books().lib().transactions.isEmpty());
    EXPECT_TRUE(m_model->books().lib().business.name.isEmpty());

    // Readable books again: everything opens up.
    LibraryStore(libraryPath()).save(Library());
    // Loads again into the same model; the window is not remade, so it must open up by itself.
    m_model->load();
    QApplication::processEvents();
    EXPECT_TRUE(child<ScreenStack>(&window, u"screens"_s)->isEnabled());
    EXPECT_TRUE(child<MenuCommands>(&window, u"menuCommands"_s)->action(u"newExpenseAction"_s)->isEnabled());
}

// Alt+F opens the File menu and it stays open, whatever the keys that opened it send after it is on
// the screen: their release, an Alt that bounces as it is let go or repeats, an F that bounces.
TEST_F(MenuCommandsTest, AMenuOpenedByItsKeyStaysOpen)
{
    MainWindow& window = launchNormally();
    QMenu* file = child<MenuCommands>(&window, u"menuCommands"_s)->menu(u"fileMenu"_s);
    const struct {
        QString after;
        std::function<void(quint64 at)> keys; // at: when F went down, by the keyboard's clock
    } cases[] = {
        { u"F and then Alt let go"_s,
            [](quint64 at) {
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_F, at + 60, false, Qt::AltModifier);
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_Alt, at + 120, false, Qt::AltModifier);
            } },
        { u"Alt bouncing as it is let go"_s,
            [](quint64 at) {
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_F, at + 12);
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_Alt, at + 24, false, Qt::AltModifier);
                // The bounce: Alt is up at 24, down again at 27 and up at 31. Alt pressed and
                // released alone can act on a Qt menu bar, which must not close the menu here.
                Typist::sendKey(QEvent::KeyPress, Qt::Key_Alt, at + 27, false, Qt::AltModifier);
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_Alt, at + 31, false, Qt::AltModifier);
            } },
        { u"Alt repeating, held"_s,
            [](quint64 at) {
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_F, at + 12, false, Qt::AltModifier);
                // Runs at 500, 540, 580, 620 and 660: five repeats, each a release and a press at
                // the same time marked as repeated, before the real release at 700.
                for (quint64 repeat = 500; repeat < 700; repeat += 40) {
                    Typist::sendKey(QEvent::KeyRelease, Qt::Key_Alt, at + repeat, true, Qt::AltModifier);
                    Typist::sendKey(QEvent::KeyPress, Qt::Key_Alt, at + repeat, true, Qt::AltModifier);
                }
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_Alt, at + 700, false, Qt::AltModifier);
            } },
        { u"F bouncing"_s,
            [](quint64 at) {
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_F, at + 5, false, Qt::AltModifier);
                Typist::sendKey(QEvent::KeyPress, Qt::Key_F, at + 9, false, Qt::AltModifier);
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_F, at + 14, false, Qt::AltModifier);
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_Alt, at + 60, false, Qt::AltModifier);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
        // Moves the shared clock on by 1000 and takes the new value. The longest case ends at 700,
        // and the next one's Alt goes down at 1000 - 150 = 850 on the same scale, so the cases
        // don't overlap in time.
        const quint64 at = Typist::keyboardClock() += 1000;
        Typist::sendKey(QEvent::KeyPress, Qt::Key_Alt, at - 150, false, Qt::AltModifier);
        Typist::settle();
        Typist::sendKey(QEvent::KeyPress, Qt::Key_F, at, false, Qt::AltModifier);
        // The keys under test must come only after the menu is on the screen; sent sooner, they
        // would test the opening instead.
        ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible() && Typist::onScreen(file); }, kPatientMs));
        c.keys(at);
        Typist::settle();
        EXPECT_TRUE(file->isVisible());
        // The popup must still be this menu, not another that the extra keys opened in its place.
        EXPECT_EQ(QApplication::activePopupWidget(), file);
        // Each case has to open the menu afresh, so none may leave it open.
        Typist::closePopups();
        Typist::settle();
    }
}

// A menu used in one gesture: the left button pressed on the Go menu's title, dragged down to «Bank»
// and let go there shows the bank; dragged on off the menu and let go, it chooses nothing.
TEST_F(MenuCommandsTest, AMenuPressedOpenAndLetGoOverAnItemChoosesIt)
{
    MainWindow& window = launchNormally();
    QMenu* go = child<MenuCommands>(&window, u"menuCommands"_s)->menu(u"goMenu"_s);
    QMenuBar* bar = window.menuBar();
    for (const bool offTheMenu : { true, false }) {
        SCOPED_TRACE(offTheMenu ? "let go off the menu" : "let go over the item");
        // Both passes start from the same screen: staying on it shows that nothing was chosen, and
        // leaving it that the item was.
        m_model->screenState().setScreen(Screen::vorra);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
        // The middle of the title in the menu bar's own coordinates, which is the widget the drag
        // starts from.
        const QPoint title = bar->actionGeometry(go->menuAction()).center();
        EXPECT_TRUE(Typist::dragThroughMenu(bar, title, u"Bank"_s, offTheMenu));
        EXPECT_EQ(m_model->screenState().screen(), offTheMenu ? Screen::vorra : Screen::bank);
        Typist::closePopups();
        Typist::settle();
    }
}
