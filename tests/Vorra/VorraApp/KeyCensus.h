#pragma once

// The key census's window and walk: the program's main window with its menus over the demo books,
// made afresh for every press, and the walk round a place with Tab that presses Space and Return
// at each of its buttons and chooses each item of every menu a button opens, each on a fresh copy
// of the books.

#include "KeyCensusChanges.h"

#include "Vorra/AppModel/ModelTestSupport.h"
#include "Vorra/Typing/OpenWindows.h"
#include "Vorra/Typing/Typist.h"
#include "support/ChildByName.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include "VorraApp/MainWindow.h"

#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "AppModel/SettingsActions.h"
#include "AppModel/Toast.h"
#include "Fixtures/SampleBooks.h"
#include "Fixtures/SampleReceipts.h"
#include "InvoicesView/DocPrinting.h"
#include "Platform/DesktopHooks.h"
#include "RootView/ScreenStack.h"
#include "RootView/SheetHost.h"
#include "SettingsView/SettingsWindow.h"
#include "Views/ScreenView.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

class KeyCensus : public ModelTest {
public:
    // A place the census walks, named as the report names it, and how a person comes to it: the
    // window it shows in, or none when it cannot be opened (`cannot` says why).
    struct Place {
        QString name;
        std::function<QWidget*(KeyCensus&)> open;
    };

    // An item of a menu, by its place in the menu and its submenus.
    struct MenuItem {
        QList<int> path;
        QString said;
    };

    // More stops than any place has.
    static constexpr int kMostStops = 400;

protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        LibraryStore(libraryPath()).save(Fixtures::demoLibrary(Day::today()));
        m_model->load();
        m_model->screenState().setSheet(std::nullopt);
        // The sample receipts too, so that an expense shows its receipt and can read it again.
        m_model->books().changeLib(
            [this](Library& l) { Fixtures::attachSampleReceipts(l, OpenBooks::of(*m_model).store()); });
        // And a logo, so that the business settings offer to remove it.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkCyan);
        const QString logoFile = tempPath(u"logo.png"_s);
        ASSERT_TRUE(logo.save(logoFile));
        SettingsActions::setLogo(*m_model, logoFile);
        m_fresh = m_model->books().lib();
        // A print is asked for and declined, as a person closes the desktop's print dialog.
        m_print = DocPrinting::ask();
        DocPrinting::ask() = [](QPrinter&, QWidget*) { return false; };
        makeWindow();
    }

    void TearDown() override
    {
        closeAll();
        m_settings.reset();
        m_window.reset();
        DocPrinting::ask() = m_print;
        ModelTest::TearDown();
    }

public:
    const Library& lib() const { return m_model->books().lib(); }
    AppModel& model() { return *m_model; }
    MainWindow* window() const { return m_lent ? m_lent.data() : m_window.get(); }
    const Library& fresh() const { return m_fresh; }
    // A file of the test's own scratch folder.
    QString scratch(const QString& name) const { return tempPath(name); }

    // Lets the window and the work it started in the background finish: a receipt read, the bank's
    // suggestions, an editor made on the next turn.
    static void finish()
    {
        for (int round = 0; round < 3; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            Typist::settle();
        }
    }

    // Each once it is on the screen: a menu closed before the platform has shown it would be made
    // the active window afterwards, and the window would lose the keyboard.
    static void closePopups() { Typist::closePopups(); }

    // Where the keyboard is in the main window, or the window itself: where a person's keys go.
    QWidget* keysGoTo() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->window() == window() ? focus : window();
    }

    // The screen the window shows.
    ScreenView* screenShown() const
    {
        return qobject_cast<ScreenView*>(child<ScreenStack>(window(), u"screens"_s)->current());
    }

    // Closes what the last press opened (a menu, a sheet, the settings).
    void closeAll()
    {
        closePopups();
        m_model->screenState().setSheet(std::nullopt);
        if (m_settings)
            m_settings->hide();
        Typist::settle();
    }

    // The main window with its menus, as the program makes it, shown and active.
    void makeWindow()
    {
        MenuCommands::Application application;
        application.quit = [] {};
        application.showSettings = [this] { openSettings(0); };
        application.showAbout = [] {};
        application.openHelp = [] {};
        m_window = std::make_unique<MainWindow>(*m_model, std::move(application));
        m_window->resize(MainWindow::defaultSize);
        m_window->show();
        // Asked to be active once it shows, and active at once offscreen; on a display without a
        // window manager, which activates nothing, the ways in at random give it the keyboard.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get(), kPatientMs));
        QApplication::setActiveWindow(m_window.get());
        Typist::settle();
    }

    // The window lent, at its size, shown and active.
    void showLent()
    {
        m_lent->resize(MainWindow::defaultSize);
        m_lent->show();
        QApplication::setActiveWindow(m_lent);
        (void)QTest::qWaitForWindowActive(m_lent);
        Typist::settle();
    }

    // What a fresh window starts on: the books as they were read, or as the last press left them.
    enum class Books { asRead, asLeft };

    // Puts the books back as they were read (or leaves them as they are), and the window and what
    // it shows as a launch makes them: nothing a press changed (the month the home screen shows,
    // the keyboard's place in a screen, a filter) is left over.
    void restore(Books books = Books::asRead)
    {
        closeAll();
        m_settings.reset();
        if (!m_lent)
            m_window.reset();
        if (OpenBooks::of(*m_model).isSample())
            m_model->leaveSample();
        if (books == Books::asRead)
            m_model->books().changeLib([this](Library& l) { l = m_fresh; });
        Toast::of(*m_model).dismiss();
        ScreenState& state = m_model->screenState();
        state.setScreen(Screen::vorra);
        state.setDocKind(DocKind::invoice);
        state.setDocFilter(DocFilter::all);
        state.setExpenseFilter(ExpenseFilter::all);
        state.setExpenseSearch({});
        state.setDocSearch({});
        state.setBankFilter(BankFilter::toMatch);
        state.setClientsTab(ClientsTab::clients);
        state.setReportTab(ReportTab::profitAndLoss);
        state.setShowPreview(false);
        m_model->selection().setSelectedExpense(std::nullopt);
        m_model->selection().setSelectedDoc(std::nullopt);
        m_model->selection().setSelectedClient(std::nullopt);
        if (m_lent)
            showLent();
        else
            makeWindow();
    }

    // Works in the window lent from now on, the program's own, made by what runs the program as it
    // runs (none: a window made afresh by the next restore() again). It is kept for every press:
    // restore() puts back the books and what the screens show, and brings it forward.
    void lendWindow(MainWindow* lent)
    {
        m_window.reset();
        m_lent = lent;
        if (m_lent)
            showLent();
    }

    // Goes to the screen as a person does: its shortcut, Ctrl+1 to Ctrl+6, pressed where the
    // keyboard is.
    void goTo(Screen screen)
    {
        QApplication::setActiveWindow(window());
        finish();
        QTest::keyClick(keysGoTo(), Qt::Key(Qt::Key_1 + Screens::all().indexOf(screen)), Qt::ControlModifier);
        finish();
    }

    // The model's sheet, shown and active as it opens: the keyboard is wherever the sheet put it.
    QWidget* openSheet(const Sheet& sheet)
    {
        QDialog* dialog = OpenWindows::sheet(*m_model, window(), sheet);
        return dialog ? dialog : cannot(u"the sheet did not open"_s);
    }

    // The settings window (without the self-update's tab) on a page, shown and active.
    QWidget* openSettings(int page) { return OpenWindows::settings(*m_model, m_settings, page); }

    // What a place that cannot be opened answers, with the reason.
    QWidget* cannot(const QString& why)
    {
        m_cannot = why;
        return nullptr;
    }

    // Opens the place afresh, with the keyboard on the window's first stop, where the walk starts.
    QWidget* openAfresh(const Place& place, QString& why)
    {
        restore();
        m_cannot.clear();
        QWidget* window = place.open(*this);
        if (!window) {
            why = m_cannot.isEmpty() ? u"it did not show"_s : m_cannot;
            return nullptr;
        }
        QApplication::setActiveWindow(window);
        finish();
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        Typist::settle();
        return window;
    }

    static void tab(QWidget* window)
    {
        Typist::key(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    }

    // Presses the key on the question on screen, where its keyboard is, once it shows.
    static void answerWith(Qt::Key key)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            QTimer::singleShot(5, [key] { answerWith(key); });
            return;
        }
        QApplication::setActiveWindow(box);
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
        // A question the key did not answer keeps the census from going on: it is told as keeping.
        QTimer::singleShot(50, [box = QPointer<QMessageBox>(box)] {
            if (box && box->isVisible())
                box->reject();
        });
    }

    static QString plain(const QAction* action)
    {
        return action->text().replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
    }

    // The items a person can choose in the menu and its submenus.
    static QList<MenuItem> itemsOf(QMenu* menu)
    {
        QList<MenuItem> items;
        const auto offered = [](const QAction* action) {
            return !action->isSeparator() && action->isVisible() && action->isEnabled();
        };
        const QList<QAction*> actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (!offered(actions.at(i)))
                continue;
            if (QMenu* sub = actions.at(i)->menu()) {
                const QList<QAction*> inner = sub->actions();
                for (int j = 0; j < inner.size(); ++j) {
                    if (offered(inner.at(j)))
                        items.append({ { i, j }, plain(actions.at(i)) + u" \u203A "_s + plain(inner.at(j)) });
                }
            } else {
                items.append({ { i }, plain(actions.at(i)) });
            }
        }
        return items;
    }

    // The stops from where the place starts, round to it; the first is the start.
    static QList<QString> walk(QWidget* window, QList<bool>& buttons, QList<QString>& editors)
    {
        QList<QString> stops;
        QWidget* start = window->focusWidget();
        const QString startSaid = Census::spoken(start);
        for (int i = 0; i < kMostStops; ++i) {
            QWidget* now = window->focusWidget();
            if (i > 0 && now == start && Census::spoken(now) == startSaid)
                break;
            stops.append(Census::spoken(now));
            buttons.append(now && Census::isButton(now));
            editors.append(Census::editorName(Census::editorOf(now)));
            tab(window);
        }
        return stops;
    }

    // What a key pressed on a control did, with the menu it opened chosen in or closed.
    struct Pressed {
        bool opened = false; // a menu
        bool chosen = false; // the item asked for, in that menu
        QStringList asked; // the questions put, each answered as a doubled key answers it
    };

    // Presses the key on the focused control, and when `item` is given chooses that item of the
    // menu the key opens with the keys (Right into a submenu, Return on the item); else closes the
    // menu, its items read into `menu`. A question is the desktop's own, answered as a doubled key
    // answers it: the same key again, on whatever the question has focused (Return, for an item
    // chosen in a menu).
    Pressed pressOn(QWidget* focused, Qt::Key key, const MenuItem* item, QList<MenuItem>* menu)
    {
        Pressed pressed;
        const Qt::Key answer = item ? Qt::Key_Return : key;
        m_model->confirm = [&pressed, answer](const Question& question) {
            pressed.asked.append(question.title);
            QTimer::singleShot(0, [answer] { answerWith(answer); });
            return DesktopHooks::alert(question);
        };
        // A menu the key opens may run an event loop of its own: it is read, and closed or chosen
        // in, from inside.
        QList<QPointer<QMenu>> menus;
        QTimer inMenu;
        inMenu.setInterval(5);
        const auto inTheMenu = [&] {
            auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!shown) {
                if (!item)
                    closePopups();
                return;
            }
            if (!Typist::onScreen(shown))
                return; // read and chosen in once it is on the screen, as a person does
            pressed.opened = true;
            if (menus.isEmpty() && menu)
                *menu = itemsOf(shown);
            if (!menus.contains(shown))
                menus.append(shown);
            const int depth = int(menus.indexOf(shown));
            const QList<QAction*> actions = shown->actions();
            const int index = item && depth < item->path.size() ? item->path.at(depth) : -1;
            if (pressed.chosen || index < 0 || index >= actions.size()
                || plain(actions.at(index)) != item->said.section(u" \u203A "_s, depth, depth)) {
                closePopups();
                return;
            }
            shown->setActiveAction(actions.at(index));
            if (depth + 1 < item->path.size()) {
                QTest::keyClick(shown, Qt::Key_Right);
                return;
            }
            pressed.chosen = true;
            inMenu.stop();
            QTest::keyClick(shown, Qt::Key_Return);
        };
        QObject::connect(&inMenu, &QTimer::timeout, inTheMenu);
        inMenu.start();
        Typist::key(focused, key);
        finish();
        inMenu.stop();
        // A menu that pops up without a loop of its own is still open here.
        for (int step = 0; step < 4 && QApplication::activePopupWidget(); ++step) {
            inTheMenu();
            finish();
        }
        closePopups();
        Typist::settle();
        m_model->confirm = [](const Question&) { return false; };
        return pressed;
    }

    // One press at a stop, on a fresh copy of the books: the key, and when `item` is given, that
    // item of the menu the key opens. What it did, told as the report tells it; the rules it broke
    // go into `failures`. The items of a menu the key opened go into `menu`.
    QString press(const Place& place, int at, const QString& stop, Qt::Key key, const MenuItem* item,
        const QString& fieldAfter, QStringList& failures, QList<MenuItem>* menu = nullptr)
    {
        const QString keyName = key == Qt::Key_Space ? u"Space"_s : u"Return"_s;
        const QString what = item ? u"\u00AB"_s + item->said + u"\u00BB"_s : keyName;
        const QString where
            = place.name + u": "_s + keyName + u" on "_s + stop + (item ? u", then "_s + what : QString());
        QString why;
        QWidget* window = openAfresh(place, why);
        if (!window) {
            failures.append(place.name + u": cannot be opened again ("_s + why + u")"_s);
            return what + u": the place did not open"_s;
        }
        for (int i = 0; i < at; ++i)
            tab(window);
        QWidget* focused = window->focusWidget();
        if (Census::spoken(focused) != stop) {
            failures.append(where + u": the walk went elsewhere ("_s + Census::spoken(focused) + u")"_s);
            return what + u": the walk went elsewhere"_s;
        }
        QWidget* acting = item ? focused : Census::actingButton(focused, key);
        // A sheet's primary button, which Return presses from anywhere in it, is its last.
        const QString later = acting == focused ? fieldAfter : QString();
        const QString actingSaid = Census::spoken(acting); // the press may close its sheet
        const Census::Edited edited = Census::editedBy(Census::editorOf(focused), *m_model);
        const Library before = lib();
        const bool sampleBefore = OpenBooks::of(*m_model).isSample();
        const QPointer<QWidget> sheetBefore = sheetShown();

        const Pressed pressed = pressOn(focused, key, item, menu);
        if (item && !pressed.chosen) {
            failures.append(where + u": the menu did not offer it this time"_s);
            return what + u": not offered this time"_s;
        }
        QString outcome;
        if (sampleBefore != OpenBooks::of(*m_model).isSample()) {
            outcome = u"opens the sample books, the person's own left as they were"_s;
        } else if (const Census::Change change = Census::changeOf(before, lib()); !change.any()) {
            outcome = sheetShown() && sheetShown() != sheetBefore ? u"opens a sheet"_s
                : pressed.opened && !item                         ? u"opens a menu"_s
                                                                  : u"changes nothing"_s;
        } else if (item && Census::editsOnly(before, lib(), edited)) {
            // An item of a menu in an editor that changes only what the editor edits is chosen as
            // a value is chosen in a field.
            outcome = u"edits what its editor edits ("_s + change.said() + u")"_s;
        } else {
            outcome = change.said();
            if (!later.isEmpty())
                failures.append(where + u" ("_s + outcome + u") comes before the field "_s + later);
            if (!change.rewritten.isEmpty()) {
                const bool undone = undoByKey(before);
                outcome += undone ? u"; Ctrl+Z takes it back"_s : QString();
                if (!undone)
                    failures.append(where + u" ("_s + outcome + u") neither asks first nor can be undone"_s
                        + (pressed.asked.isEmpty()
                                ? QString()
                                : u", though it asked \u201c"_s + pressed.asked.join(u"; "_s) + u"\u201d"_s));
            }
        }
        if (!pressed.asked.isEmpty())
            outcome += u"; asks \u201c"_s + pressed.asked.join(u"; "_s) + u"\u201d"_s;
        if (acting != focused)
            outcome += u" (the sheet's "_s + actingSaid + u")"_s;
        return what + u": "_s + outcome;
    }

    QDialog* sheetShown() const { return child<SheetHost>(window(), u"sheetHost"_s)->dialog(); }

    // Whether the toast offers to take back what it reports, and Ctrl+Z, pressed where the keyboard
    // is (Edit › Undo), puts the books back as they were.
    bool undoByKey(const Library& before)
    {
        if (!Toast::of(*m_model).offersUndo())
            return false;
        QApplication::setActiveWindow(window());
        Typist::settle();
        QTest::keyClick(keysGoTo(), Qt::Key_Z, Qt::ControlModifier);
        finish();
        return lib() == before;
    }

    // The first field after stop `at` in the Tab order that belongs to the stop's editor, if any;
    // the editor's stops are counted from its first, the one the stop before which belongs elsewhere.
    static QString fieldAfter(
        int at, const QList<QString>& stops, const QList<bool>& buttons, const QList<QString>& editors)
    {
        const QString editor = editors.at(at);
        if (editor.isEmpty())
            return {};
        const int n = int(stops.size());
        int first = -1;
        for (int i = 0; i < n && first < 0; ++i) {
            if (editors.at(i) == editor && editors.at((i + n - 1) % n) != editor)
                first = i;
        }
        if (first < 0)
            first = 0;
        for (int k = (at - first + n) % n + 1; k < n; ++k) {
            const int i = (first + k) % n;
            if (editors.at(i) != editor)
                break;
            if (!buttons.at(i))
                return stops.at(i);
        }
        return {};
    }

    // Walks the place and presses Space and Return at each of its buttons, then chooses each item
    // of the menu a button opened; the failures found.
    QStringList census(const Place& place, QStringList& report)
    {
        QList<bool> buttons;
        QList<QString> editors;
        QString why;
        QWidget* window = openAfresh(place, why);
        if (!window)
            return { place.name + u": cannot be opened ("_s + why + u")"_s };
        const QList<QString> stops = walk(window, buttons, editors);
        if (qEnvironmentVariableIsSet("VORRA_CENSUS_WALK")) {
            for (int i = 0; i < stops.size(); ++i)
                std::printf("    %d %s %s [%s]\n", i, buttons.at(i) ? "B" : "-", qPrintable(stops.at(i)),
                    qPrintable(editors.at(i)));
        }
        QStringList failures;
        for (int at = 0; at < stops.size(); ++at) {
            if (!buttons.at(at))
                continue;
            const QString later = fieldAfter(at, stops, buttons, editors);
            QStringList did;
            QList<MenuItem> menu;
            Qt::Key opens = Qt::Key_Space;
            for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return }) {
                QList<MenuItem> found;
                did.append(press(place, at, stops.at(at), key, nullptr, later, failures, &found));
                if (menu.isEmpty() && !found.isEmpty()) {
                    menu = found;
                    opens = key;
                }
            }
            report.append(u"  "_s + stops.at(at) + u" \u2014 "_s + did.join(u"; "_s));
            for (const MenuItem& item : menu)
                report.append(u"    "_s + press(place, at, stops.at(at), opens, &item, later, failures));
        }
        return failures;
    }

    void censusOf(const QList<Place>& places)
    {
        QStringList failures;
        for (const Place& place : places) {
            QStringList report;
            failures += census(place, report);
            std::printf("%s:\n%s\n", qPrintable(place.name), qPrintable(report.join(u'\n')));
        }
        std::fflush(stdout);
        EXPECT_TRUE(failures.isEmpty()) << str(failures.join(u"\n"_s));
    }

protected:
    std::unique_ptr<MainWindow> m_window;
    QPointer<MainWindow> m_lent;
    std::unique_ptr<SettingsWindow> m_settings;
    Library m_fresh;
    DocPrinting::Ask m_print;
    QString m_cannot;
};
