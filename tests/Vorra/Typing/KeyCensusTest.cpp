// Every button the Tab key reaches, pressed by the keys: each screen (with a record open), sheet
// and settings tab of the demo books is walked round with Tab, and at each button Space and then,
// on a fresh copy of the books, Return are pressed where the walk left the keyboard. A press that
// changes the books must come from a button after every field of its editor, sheet or settings
// page (a person working down the fields never reaches it by chance); one that removes, moves or
// overwrites records must ask first, and keep them when the question's focused answer is taken, or
// be undone by its toast's Undo. A screen entered as its shortcut enters it starts where Return and
// Space change nothing. The census prints every button it found and what each key did there.

#include "DemoWindowTest.h"
#include "Typist.h"
#include "support/TestValues.h"

#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/Screen.h"
#include "AppModel/SettingsActions.h"
#include "AppModel/Toast.h"
#include "Fixtures/SampleReceipts.h"
#include "Platform/DesktopHooks.h"
#include "SettingsView/SettingsWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace Census {

// More stops than any screen has.
constexpr int kMostStops = 400;

QString spoken(QWidget* widget)
{
    if (!widget)
        return u"nothing"_s;
    QString name;
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget)) {
        QAccessibleInterface* focused = accessible->focusChild();
        name = (focused ? focused : accessible)->text(QAccessible::Name);
    }
    if (name.isEmpty()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            name = button->text();
    }
    if (name.isEmpty())
        name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) + u" '"_s + name + u"'"_s;
}

// A control pressed rather than typed or chosen in: a push button, a tool button or a link.
// A switch, a check box and a segment of a picker hold a value, as a field does.
bool isButton(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button) {
        // A button painted in a row of a list, which the keyboard reaches inside the list.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QAccessibleInterface* focused = accessible ? accessible->focusChild() : nullptr;
        return focused && (focused->role() == QAccessible::Button || focused->role() == QAccessible::ButtonMenu);
    }
    if (button->isCheckable() || qobject_cast<QCheckBox*>(button))
        return false;
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (QByteArrayView(up->metaObject()->className()) == "SegmentPicker")
            return false;
    }
    return true;
}

// The editor, sheet or settings page a control belongs to, whose fields must all come before
// its buttons that change the books; none for a control of a screen outside its editor.
QWidget* editorOf(QWidget* control)
{
    if (!control)
        return nullptr;
    QWidget* window = control->window();
    if (qobject_cast<QDialog*>(window))
        return window;
    if (auto* settings = qobject_cast<SettingsWindow*>(window))
        return settings->page(settings->currentIndex());
    QWidget* editor = nullptr;
    for (QWidget* up = control; up && up != window; up = up->parentWidget()) {
        if (QByteArrayView(up->metaObject()->className()).endsWith("Editor"))
            editor = up; // the outermost: a draft's lines belong to the draft
    }
    return editor;
}

QString editorName(QWidget* editor)
{
    if (!editor)
        return {};
    return QString::fromLatin1(editor->metaObject()->className()) + u' ' + editor->objectName();
}

// The button a key pressed on `focused` presses: in a sheet, Return is the primary button's
// unless the focused one takes it.
QWidget* actingButton(QWidget* focused, Qt::Key key)
{
    auto* dialog = qobject_cast<QDialog*>(focused->window());
    if (key != Qt::Key_Return || !dialog)
        return focused;
    if (auto* push = qobject_cast<QPushButton*>(focused); push && (push->autoDefault() || push->isDefault()))
        return focused;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible())
            return button;
    }
    return focused;
}

// What a change of the books did: records made only, or records removed or rewritten.
struct Change {
    QStringList made;
    QStringList acted; // a document issued or sent: what the button is for, its values kept
    QStringList rewritten; // removed, moved to another record, or its values replaced
    bool any() const { return !made.isEmpty() || !acted.isEmpty() || !rewritten.isEmpty(); }
    QString said() const { return (made + acted + rewritten).join(u", "_s); }
};

template <typename List>
void compare(const QString& kind, const List& before, const List& after, Change& change);

// An expense re-billed or matched gains a link and keeps its values, what the button is for;
// one given another project, client or category has moved.
void compareExpense(const Expense& before, const Expense& after, Change& change)
{
    Expense rest = after;
    if (!before.rebilledInvoiceID && after.rebilledInvoiceID)
        rest.rebilledInvoiceID = before.rebilledInvoiceID;
    if (!before.bankTxnID && after.bankTxnID)
        rest.bankTxnID = before.bankTxnID;
    if (rest == before) {
        change.acted.append(u"expense linked"_s);
        return;
    }
    const bool moved = rest.projectID != before.projectID || rest.clientID != before.clientID
        || rest.categoryID != before.categoryID;
    change.rewritten.append(moved ? u"expense moved"_s : u"expense changed"_s);
}

// A document's lines and payments as records of their own; its issuing or sending as an act.
void compareDocument(const Document& before, const Document& after, Change& change)
{
    compare(u"line"_s, before.lines, after.lines, change);
    compare(u"payment"_s, before.payments, after.payments, change);
    Document rest = after;
    rest.lines = before.lines;
    rest.payments = before.payments;
    if (rest == before)
        return;
    if (rest.state != before.state) {
        change.acted.append(u"document issued or its state changed"_s);
        return;
    }
    rest.sentOn = before.sentOn;
    rest.remindersSent = before.remindersSent;
    rest.lastReminder = before.lastReminder;
    if (rest == before)
        change.acted.append(u"document sent"_s);
    else
        change.rewritten.append(u"document changed"_s);
}

template <typename List>
void compare(const QString& kind, const List& before, const List& after, Change& change)
{
    QHash<QUuid, qsizetype> was;
    for (qsizetype i = 0; i < before.size(); ++i)
        was.insert(before.at(i).id, i);
    QSet<QUuid> seen;
    for (const auto& record : after) {
        seen.insert(record.id);
        const auto at = was.constFind(record.id);
        if (at == was.constEnd())
            change.made.append(kind);
        else if (!(before.at(*at) == record)) {
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, Document>)
                compareDocument(before.at(*at), record, change);
            else if constexpr (std::is_same_v<std::decay_t<decltype(record)>, Expense>)
                compareExpense(before.at(*at), record, change);
            else
                change.rewritten.append(kind + u" changed"_s);
        }
    }
    for (const auto& record : before) {
        if (!seen.contains(record.id))
            change.rewritten.append(kind + u" removed"_s);
    }
}

Change changeOf(const Library& before, const Library& after)
{
    Change change;
    if (before == after)
        return change;
    compare(u"expense"_s, before.expenses, after.expenses, change);
    compare(u"document"_s, before.documents, after.documents, change);
    compare(u"client"_s, before.clients, after.clients, change);
    compare(u"item"_s, before.items, after.items, change);
    compare(u"project"_s, before.projects, after.projects, change);
    compare(u"category"_s, before.categories, after.categories, change);
    compare(u"rule"_s, before.rules, after.rules, change);
    compare(u"bank line"_s, before.transactions, after.transactions, change);
    compare(u"recurring expense"_s, before.recurring, after.recurring, change);
    QHash<QString, qint64> rates;
    for (const FXRate& rate : before.rates)
        rates.insert(rate.currency, rate.rateMicros);
    for (const FXRate& rate : after.rates) {
        if (!rates.contains(rate.currency))
            change.made.append(u"rate"_s);
        else if (rates.take(rate.currency) != rate.rateMicros)
            change.rewritten.append(u"rate changed"_s);
    }
    for (qsizetype i = 0; i < rates.size(); ++i)
        change.rewritten.append(u"rate removed"_s);
    // The number series move with the documents they number.
    Library lists = after;
    lists.series = before.series;
    lists.rates = before.rates;
    lists.expenses = before.expenses;
    lists.documents = before.documents;
    lists.clients = before.clients;
    lists.items = before.items;
    lists.projects = before.projects;
    lists.categories = before.categories;
    lists.rules = before.rules;
    lists.transactions = before.transactions;
    lists.recurring = before.recurring;
    if (!(lists == before))
        change.rewritten.append(u"settings changed"_s);
    return change;
}

} // namespace Census

} // namespace

class KeyCensusTest;
using Censused = KeyCensusTest;

class KeyCensusTest : public DemoWindowTest {
public:
    struct Place {
        QString name;
        std::function<QWidget*(Censused&)> open; // shows it as a person finds it; the window
    };

    void prepare() override
    {
        m_model->screenState().setShowPreview(false);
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
    }

    // Lets the window and the work it started in the background finish: a receipt read, the bank's
    // suggestions, an editor made on the next turn.
    static void finish()
    {
        for (int round = 0; round < 3; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            Typist::settle();
        }
    }

    const Library& lib() const { return m_model->books().lib(); }
    AppModel& model() { return *m_model; }

    // Puts the books back as they were read, in a window made afresh: nothing a press changed
    // (the month the home screen shows, the keyboard's place in a screen) is left over.
    void restore()
    {
        reset();
        m_settings.reset();
        m_root.reset();
        if (OpenBooks::of(*m_model).isSample())
            m_model->leaveSample();
        m_model->books().changeLib([this](Library& l) { l = m_fresh; });
        Toast::of(*m_model).dismiss();
        m_root = std::make_unique<RootView>(*m_model, std::make_unique<StandardViews>());
        m_root->resize(1320, 820);
        m_root->show();
        QApplication::setActiveWindow(m_root.get());
        Typist::settle();
    }

    void showScreen(Screen screen)
    {
        m_model->screenState().setScreen(screen);
        QApplication::setActiveWindow(m_root.get());
        finish();
        m_root->enterScreen();
        finish();
    }

    std::optional<QUuid> firstDocument(const std::function<bool(const Document&)>& which) const
    {
        for (const Document& d : lib().documents) {
            if (which(d))
                return d.id;
        }
        return std::nullopt;
    }

    // Opens the place afresh, with the keyboard where it starts.
    QWidget* openAfresh(const Place& place)
    {
        restore();
        QWidget* window = place.open(*this);
        QApplication::setActiveWindow(window);
        finish();
        // The walk starts from the window's first stop, wherever the keyboard was left.
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        Typist::settle();
        return window;
    }

    static QWidget* focusIn(QWidget* window) { return window->focusWidget(); }

    // Presses the key on the question on screen, where its keyboard is, once it shows.
    static void answerWith(Qt::Key key)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            QTimer::singleShot(5, [key] { answerWith(key); });
            return;
        }
        QApplication::setActiveWindow(box);
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, key);
        // A question the key did not answer keeps the census from going on: it is told as keeping.
        QTimer::singleShot(50, [box = QPointer<QMessageBox>(box)] {
            if (box && box->isVisible())
                box->reject();
        });
    }

    static void tab(QWidget* window)
    {
        Typist::key(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    }

    // The stops from where the place starts, round to it; the first is the start.
    QList<QString> walk(QWidget* window, QList<bool>& buttons, QList<QString>& editors)
    {
        QList<QString> stops;
        QWidget* start = focusIn(window);
        QString startSaid = Census::spoken(start);
        for (int i = 0; i < Census::kMostStops; ++i) {
            QWidget* now = focusIn(window);
            if (i > 0 && now == start && Census::spoken(now) == startSaid)
                break;
            stops.append(Census::spoken(now));
            buttons.append(now && Census::isButton(now));
            editors.append(Census::editorName(Census::editorOf(now)));
            tab(window);
        }
        return stops;
    }

    // Walks the place and presses Space and Return at each of its buttons; the failures found.
    QStringList census(const Place& place, QStringList& report)
    {
        QStringList failures;
        QList<bool> buttons;
        QList<QString> editors;
        QWidget* window = openAfresh(place);
        const QList<QString> stops = walk(window, buttons, editors);
        if (qEnvironmentVariableIsSet("VORRA_CENSUS_WALK")) {
            for (int i = 0; i < stops.size(); ++i)
                std::printf("    %d %s %s [%s]\n", i, buttons.at(i) ? "B" : "-", qPrintable(stops.at(i)),
                    qPrintable(editors.at(i)));
        }
        // Whether a field of the editor comes after stop `at` in the Tab order; the editor's stops
        // are counted from its first, the one the stop before which belongs elsewhere.
        const auto fieldAfter = [&](int at) -> QString {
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
        };

        for (int at = 0; at < stops.size(); ++at) {
            if (!buttons.at(at))
                continue;
            QStringList did;
            for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return }) {
                const QString keyName = key == Qt::Key_Space ? u"Space"_s : u"Return"_s;
                window = openAfresh(place);
                for (int i = 0; i < at; ++i)
                    tab(window);
                QWidget* focused = focusIn(window);
                if (Census::spoken(focused) != stops.at(at)) {
                    did.append(keyName + u": the walk went elsewhere ("_s + Census::spoken(focused) + u")"_s);
                    continue;
                }
                QWidget* acting = Census::actingButton(focused, key);
                // A sheet's primary button, which Return presses from anywhere in it, is its last.
                const QString later = acting == focused ? fieldAfter(at) : QString();
                const QString actingSaid = Census::spoken(acting); // the press may close its sheet
                // A question is the desktop's own, answered as a doubled key answers it: the same key
                // again, on whatever the question has focused.
                QStringList asked;
                m_model->confirm = [&asked, key](const QString& title, const QString& message, const QString& button) {
                    asked.append(title);
                    QTimer::singleShot(0, [key] { answerWith(key); });
                    return DesktopHooks::alert(title, message, button);
                };
                const Library before = lib();
                const bool sampleBefore = OpenBooks::of(*m_model).isSample();
                const QPointer<QWidget> sheetBefore = child<SheetHost>(m_root.get(), u"sheetHost"_s)->dialog();
                // A menu the key opens may run an event loop of its own: it is closed from inside, once
                // it is on the screen.
                bool menu = false;
                QTimer closer;
                closer.setInterval(5);
                QObject::connect(&closer, &QTimer::timeout, [&menu] {
                    while (QWidget* popup = QApplication::activePopupWidget()) {
                        menu = true;
                        if (!Typist::onScreen(popup))
                            return;
                        popup->close();
                    }
                });
                closer.start();
                Typist::key(focused, key);
                finish();
                closer.stop();
                menu = menu || QApplication::activePopupWidget();
                Typist::closePopups();
                Typist::settle();
                const Census::Change change = sampleBefore == OpenBooks::of(*m_model).isSample()
                    ? Census::changeOf(before, lib())
                    : Census::Change();
                QString outcome;
                if (sampleBefore != OpenBooks::of(*m_model).isSample()) {
                    outcome = u"opens the sample books, the person's own left as they were"_s;
                } else if (!change.any()) {
                    outcome = menu ? u"opens a menu"_s : u"changes nothing"_s;
                    if (QDialog* sheet = child<SheetHost>(m_root.get(), u"sheetHost"_s)->dialog();
                        sheet && sheet != sheetBefore)
                        outcome = u"opens a sheet"_s;
                } else {
                    outcome = change.said();
                    if (!later.isEmpty())
                        failures.append(place.name + u": "_s + keyName + u" on "_s + stops.at(at) + u" ("_s + outcome
                            + u") comes before the field "_s + later);
                    if (!change.rewritten.isEmpty()) {
                        const std::optional<Toast::Message> toast = Toast::of(*m_model).current();
                        bool undone = false;
                        if (toast && toast->action == u"Undo"_s) {
                            Toast::of(*m_model).pressAction();
                            Typist::settle();
                            undone = lib() == before;
                        }
                        outcome += undone ? u"; its toast's Undo takes it back"_s : QString();
                        if (!undone)
                            failures.append(place.name + u": "_s + keyName + u" on "_s + stops.at(at) + u" ("_s
                                + outcome + u") neither asks first nor can be undone"_s
                                + (asked.isEmpty()
                                        ? QString()
                                        : u", though it asked \u201c"_s + asked.join(u"; "_s) + u"\u201d"_s));
                    }
                }
                if (!asked.isEmpty())
                    outcome += u"; asks \u201c"_s + asked.join(u"; "_s) + u"\u201d"_s;
                if (acting != focused)
                    outcome += u" (the sheet's "_s + actingSaid + u")"_s;
                did.append(keyName + u": "_s + outcome);
            }
            report.append(u"  "_s + stops.at(at) + u" \u2014 "_s + did.join(u"; "_s));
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

    Library m_fresh;
};

TEST_F(KeyCensusTest, NoButtonOfAScreenChangesTheBooksUnasked)
{
    const QList<Place> places {
        { u"the home screen"_s,
            [](Censused& t) {
                t.showScreen(Screen::vorra);
                return t.m_root.get();
            } },
        { u"the expenses, an expense with its receipt open"_s,
            [](Censused& t) {
                t.model().screenState().setExpenseFilter(ExpenseFilter::all);
                for (const Expense& e : t.lib().expenses) {
                    if (!e.attachments.isEmpty()) {
                        t.model().selection().setSelectedExpense(e.id);
                        break;
                    }
                }
                t.showScreen(Screen::expenses);
                return t.m_root.get();
            } },
        { u"the invoices, a draft open"_s,
            [](Censused& t) {
                t.model().screenState().setDocKind(DocKind::invoice);
                t.model().screenState().setDocFilter(DocFilter::all);
                t.model().selection().setSelectedDoc(t.firstDocument([](const Document& d) {
                    return d.kind == DocKind::invoice && d.state == DocState::draft && !d.lines.isEmpty();
                }));
                t.showScreen(Screen::invoices);
                return t.m_root.get();
            } },
        { u"the invoices, an issued invoice open"_s,
            [](Censused& t) {
                t.model().screenState().setDocKind(DocKind::invoice);
                t.model().screenState().setDocFilter(DocFilter::all);
                t.model().selection().setSelectedDoc(t.firstDocument(
                    [](const Document& d) { return d.kind == DocKind::invoice && d.state == DocState::issued; }));
                t.showScreen(Screen::invoices);
                return t.m_root.get();
            } },
        { u"the clients, a client open"_s,
            [](Censused& t) {
                t.model().screenState().setClientsTab(ClientsTab::clients);
                t.model().selection().setSelectedClient(t.lib().clients.first().id);
                t.showScreen(Screen::clients);
                return t.m_root.get();
            } },
        { u"the catalogue"_s,
            [](Censused& t) {
                t.model().screenState().setClientsTab(ClientsTab::catalogue);
                t.showScreen(Screen::clients);
                return t.m_root.get();
            } },
        { u"the bank"_s,
            [](Censused& t) {
                t.showScreen(Screen::bank);
                return t.m_root.get();
            } },
        { u"the reports"_s,
            [](Censused& t) {
                t.showScreen(Screen::reports);
                return t.m_root.get();
            } },
    };
    censusOf(places);
}

TEST_F(KeyCensusTest, NoButtonOfASheetChangesTheBooksUnasked)
{
    const auto sheet = [](const std::function<Sheet(Censused&)>& which) {
        return [which](Censused& t) {
            t.showScreen(Screen::vorra);
            return t.openSheet(which(t));
        };
    };
    const auto issued = [](Censused& t) {
        t.model().books().changeLib([](Library& l) { l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today()) }; });
        return *t.firstDocument([](const Document& d) {
            return d.kind == DocKind::invoice && d.state == DocState::issued && d.currency == u"INR"_s;
        });
    };
    const QList<Place> places {
        { u"the payment sheet"_s, sheet([issued](Censused& t) { return Sheet::payment(issued(t)); }) },
        { u"the credit note sheet"_s, sheet([issued](Censused& t) { return Sheet::creditNote(issued(t)); }) },
        { u"the reminder sheet"_s, sheet([issued](Censused& t) { return Sheet::reminder(issued(t)); }) },
        { u"the re-bill sheet"_s, sheet([](Censused& t) { return Sheet::rebill(t.lib().clients.first().id); }) },
        { u"the recurring sheet"_s, sheet([](Censused&) { return Sheet::recurring(); }) },
        { u"the year-end export sheet"_s, sheet([](Censused&) { return Sheet::exportYear(); }) },
        { u"the onboarding sheet"_s, sheet([](Censused&) { return Sheet::onboarding(); }) },
        { u"the exchange rates sheet"_s, sheet([issued](Censused& t) {
             issued(t);
             return Sheet::rates();
         }) },
    };
    censusOf(places);
}

TEST_F(KeyCensusTest, NoButtonOfASettingsTabChangesTheBooksUnasked)
{
    QList<Place> places;
    const int pages = SettingsWindow(model(), SettingsWindow::Updates {}).count();
    for (int page = 0; page < pages; ++page)
        places.append({ u"the settings, tab "_s + QString::number(page + 1),
            [page](Censused& t) { return t.openSettings(page); } });
    censusOf(places);
}

// Each screen entered as its shortcut enters it, from a fresh window and again after the keyboard
// was left on the screen's button that makes a record: Return and Space where it starts change
// nothing.
TEST_F(KeyCensusTest, AScreenEnteredByItsShortcutStartsWhereTheKeysChangeNothing)
{
    QStringList failures;
    QStringList report;
    for (const Screen screen : Screens::all()) {
        for (const bool leftOnAButton : { false, true }) {
            for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
                restore();
                showScreen(screen);
                QString left;
                if (leftOnAButton) {
                    for (QWidget* w = m_root->nextInFocusChain(); w != m_root.get(); w = w->nextInFocusChain()) {
                        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isVisible() && Census::isButton(b)
                            && QByteArrayView(b->metaObject()->className()) != "CoinSlot"
                            && QByteArrayView(b->metaObject()->className()) != "RailItem") {
                            b->setFocus(Qt::TabFocusReason);
                            left = Census::spoken(b);
                            break;
                        }
                    }
                    if (left.isEmpty())
                        continue;
                    Typist::settle();
                }
                showScreen(screen == Screen::vorra ? Screen::reports : Screen::vorra);
                showScreen(screen); // as Ctrl+1 to Ctrl+6 do
                QWidget* start = m_root->focusWidget();
                const Library before = lib();
                m_model->confirm = [](const QString&, const QString&, const QString&) { return false; };
                Typist::key(start ? start : m_root.get(), key);
                Typist::closePopups();
                Typist::settle();
                const QString where
                    = Screens::title(screen) + (left.isEmpty() ? QString() : u" (left on "_s + left + u")"_s);
                const QString line = where + u": starts on "_s + Census::spoken(start) + u", "_s
                    + (key == Qt::Key_Return ? u"Return"_s : u"Space"_s) + u" "_s
                    + (lib() == before ? u"changes nothing"_s
                                       : u"changes the books: "_s + Census::changeOf(before, lib()).said());
                report.append(line);
                if (!(lib() == before))
                    failures.append(line);
            }
        }
    }
    std::printf("%s\n", qPrintable(report.join(u'\n')));
    std::fflush(stdout);
    EXPECT_TRUE(failures.isEmpty()) << str(failures.join(u"\n"_s));
}
