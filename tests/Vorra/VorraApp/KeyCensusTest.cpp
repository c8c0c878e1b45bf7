// Every button the Tab key reaches in the program's main window, pressed by the keys, in every
// place the program's own lists name: each screen as its shortcut enters it, each kind of expense,
// each kind of document in each state it takes, each tab of the clients, bank and reports screens,
// each sheet, each settings page and a new record of each kind. Each place is walked round with
// Tab, and at each button Space and then, on a fresh copy of the books, Return are pressed where
// the walk left the keyboard; each item of a menu a button opens is then chosen with the keys, each
// on a fresh copy. A press that changes the books must come from a button after every field of its
// editor, sheet or settings page (a person working down the fields never reaches it by chance),
// unless it is an item of a menu in the editor that edits only what the editor edits, as a field
// does; one that removes, moves or overwrites records must ask first, and keep them when the
// question's focused answer is taken, or be undone by Ctrl+Z while its toast offers Undo. A place
// that cannot be opened fails. A screen's shortcut, pressed as keys, puts the keyboard where
// Return, Space and Down change nothing. The census prints every button it found and what each
// key and item did there. Every number box of those places is wide enough for the widest figure
// it takes.

#include "KeyCensus.h"

#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/StatementImport.h"
#include "ClientsView/ClientsView.h"
#include "Fields/DayPicker.h"
#include "Fields/MoneyField.h"
#include "Fields/QuantityField.h"
#include "Fields/RateField.h"
#include "Fields/TextBox.h"
#include "Fixtures/SampleStatements.h"
#include "Money/Currency.h"
#include "ReportsView/ReportContext.h"
#include "ReportsView/ReportTabs.h"
#include "Theme/Typo.h"

#include <QFile>
#include <QFontInfo>
#include <QFuture>
#include <QLayout>

namespace {

using Place = KeyCensus::Place;

class KeyCensusTest : public KeyCensus {
public:
    QString scratch(const QString& name) const { return tempPath(name); }
};

class KeyCensusOfDocuments : public KeyCensusTest, public testing::WithParamInterface<DocKind> { };

KeyCensusTest& census(KeyCensus& t)
{
    return static_cast<KeyCensusTest&>(t);
}

// Whether the main window shows a widget of the name.
bool showing(KeyCensus& t, const QString& name)
{
    for (QWidget* widget : t.window()->findChildren<QWidget*>(name)) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

QWidget* shown(KeyCensus& t, const QString& name, const QString& missing)
{
    return showing(t, name) ? t.window() : t.cannot(missing);
}

// The window, when it shows the editor of the name marked as the editor of its kind of record: an
// editor without its mark would be walked as loose controls of its screen, its buttons never
// asked to come after its fields.
QWidget* editorShown(KeyCensus& t, const QString& name, RecordEditor::Edits edits)
{
    for (QWidget* widget : t.window()->findChildren<QWidget*>(name)) {
        if (!widget->isVisible())
            continue;
        return RecordEditor::markOf(widget) == edits ? t.window()
                                                     : t.cannot(u"the editor "_s + name + u" is not marked as one"_s);
    }
    return t.cannot(u"no "_s + name + u" shows"_s);
}

std::optional<QUuid> firstDocument(const Library& library, const std::function<bool(const Document&)>& which)
{
    for (const Document& d : library.documents) {
        if (which(d))
            return d.id;
    }
    return std::nullopt;
}

// An issued invoice in rupees, with a dollar rate set for the sheets that offer to convert.
std::optional<QUuid> issuedInvoice(KeyCensus& t)
{
    t.model().books().changeLib([](Library& l) { l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today()) }; });
    return firstDocument(t.lib(), [](const Document& d) {
        return d.kind == DocKind::invoice && d.state == DocState::issued && d.currency == u"INR"_s;
    });
}

// The states a document of the kind takes: an estimate is also accepted or declined.
bool takes(DocKind kind, DocState state)
{
    switch (state) {
    case DocState::draft:
    case DocState::issued:
    case DocState::void_:
        return true;
    case DocState::accepted:
    case DocState::declined:
        return kind == DocKind::estimate;
    }
    return false;
}

QString stateName(DocState state)
{
    return state == DocState::void_ ? u"void"_s : rawValue(state);
}

// A document of the kind in the state: the demo books' first, else one made by the program's own
// actions from one a step before it.
std::optional<QUuid> documentIn(KeyCensus& t, DocKind kind, DocState state)
{
    if (const std::optional<QUuid> held
        = firstDocument(t.lib(), [&](const Document& d) { return d.kind == kind && d.state == state; }))
        return held;
    AppModel& model = t.model();
    switch (state) {
    case DocState::draft:
        if (kind == DocKind::creditNote) {
            const std::optional<QUuid> invoice = issuedInvoice(t);
            if (!invoice || DocumentActions::creditNote(model, *invoice, std::nullopt, u"Returned goods"_s))
                return std::nullopt;
            return model.selection().selectedDoc();
        }
        return DocumentActions::newDocument(model, kind, t.lib().clients.first().id).id;
    case DocState::issued:
        if (const std::optional<QUuid> draft = documentIn(t, kind, DocState::draft)) {
            DocumentActions::issue(model, *draft);
            KeyCensus::finish();
        }
        break;
    case DocState::void_:
        if (const std::optional<QUuid> issued = documentIn(t, kind, DocState::issued)) {
            model.confirm = [](const Question&) { return true; };
            DocumentActions::voidDoc(model, *issued);
            model.confirm = [](const Question&) { return false; };
        }
        break;
    case DocState::accepted:
    case DocState::declined:
        if (const std::optional<QUuid> issued = documentIn(t, kind, DocState::issued))
            DocumentActions::setEstimate(model, *issued, state == DocState::accepted);
        break;
    }
    return firstDocument(t.lib(), [&](const Document& d) { return d.kind == kind && d.state == state; });
}

Place documentOpen(DocKind kind, DocState state)
{
    return { u"Invoices, "_s + plural(kind).toLower() + u", "_s + stateName(state) + u" open"_s,
        [kind, state](KeyCensus& t) -> QWidget* {
            const std::optional<QUuid> id = documentIn(t, kind, state);
            if (!id)
                return t.cannot(u"no such document, and none could be made"_s);
            t.model().screenState().setDocKind(kind);
            t.model().screenState().setDocFilter(DocFilter::all);
            t.model().selection().setSelectedDoc(id);
            t.goTo(Screen::invoices);
            if (t.model().selection().selectedDoc() != id)
                return t.cannot(u"the document is not the one chosen"_s);
            return shown(t, u"docDetail"_s, u"no document shows"_s);
        } };
}

Place expenseOpen(ExpenseKind kind)
{
    return { u"Expenses, "_s + rawValue(kind) + u" expense open"_s, [kind](KeyCensus& t) -> QWidget* {
                std::optional<QUuid> id;
                bool withReceipt = false;
                // One with its receipt where there is one, so that the editor shows it.
                for (const Expense& e : t.lib().expenses) {
                    if (e.kind == kind && (!id || (!withReceipt && !e.attachments.isEmpty()))) {
                        id = e.id;
                        withReceipt = !e.attachments.isEmpty();
                    }
                }
                if (!id)
                    return t.cannot(u"the books hold no such expense"_s);
                t.model().selection().setSelectedExpense(id);
                t.goTo(Screen::expenses);
                return editorShown(t, u"expenseEditor"_s, RecordEditor::Edits::expense);
            } };
}

ClientsView* clientsScreen(KeyCensus& t)
{
    t.goTo(Screen::clients);
    return qobject_cast<ClientsView*>(t.screenShown());
}

Place clientsTab(ClientsTab tab)
{
    return { u"Clients, the "_s + ClientsTabs::title(tab) + u" tab with a record open"_s,
        [tab](KeyCensus& t) -> QWidget* {
            switch (tab) {
            case ClientsTab::clients:
                t.model().selection().setSelectedClient(t.lib().clients.first().id);
                t.goTo(Screen::clients);
                return editorShown(t, u"clientEditor"_s, RecordEditor::Edits::client);
            case ClientsTab::catalogue:
                if (ClientsView* view = clientsScreen(t)) {
                    view->setTab(tab);
                    view->setSelectedItem(t.lib().items.first().id);
                    KeyCensus::finish();
                }
                return editorShown(t, u"itemEditor"_s, RecordEditor::Edits::item);
            }
            return nullptr;
        } };
}

QString tabName(BankFilter filter)
{
    switch (filter) {
    case BankFilter::toMatch:
        return u"To match"_s;
    case BankFilter::matched:
        return u"Matched"_s;
    case BankFilter::all:
        return u"All"_s;
    }
    return {};
}

Place bankTab(BankFilter filter)
{
    return { u"Bank, the "_s + tabName(filter) + u" tab"_s, [filter](KeyCensus& t) -> QWidget* {
                t.model().screenState().setBankFilter(filter);
                t.goTo(Screen::bank);
                if (t.model().screenState().bankFilter() != filter)
                    return t.cannot(u"the tab did not stay chosen"_s);
                return shown(t, u"bankTabs"_s, u"no bank screen shows"_s);
            } };
}

Place reportTab(const ReportTabRow& row)
{
    return { u"Reports, "_s + row.title, [&row](KeyCensus& t) -> QWidget* {
                t.goTo(Screen::reports);
                t.model().screenState().setReportTab(row.id);
                KeyCensus::finish();
                // The tab's report shows, and no other.
                const std::unique_ptr<ReportTabView> made(row.make(t.model()));
                const QByteArrayView kind(made->metaObject()->className());
                int others = 0;
                bool ours = false;
                for (ReportTabView* tabView : t.window()->findChildren<ReportTabView*>()) {
                    if (!tabView->isVisible())
                        continue;
                    if (QByteArrayView(tabView->metaObject()->className()) == kind)
                        ours = true;
                    else
                        ++others;
                }
                return ours && others == 0 ? t.window() : t.cannot(u"the report does not show"_s);
            } };
}

// The summary a bank statement's import gives, on books the import changed.
std::optional<QString> importSummary(KeyCensus& t)
{
    const QString file = census(t).scratch(u"statement.csv"_s);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::nullopt;
    out.write(Fixtures::bankCSV({ { Day::today().addingDays(-2), u"UPI/DR/CABVIO/RIDE"_s, -31200 },
                                    { Day::today().addingDays(-1), u"NEFT CR SAFFRON LABS"_s, 6490000 } })
                  .toUtf8());
    out.close();
    QFuture<QString> summary = StatementImport::importStatement(t.model(), file);
    if (!QTest::qWaitFor([&] { return summary.isFinished(); }, kPatientMs))
        return std::nullopt;
    KeyCensus::finish();
    return summary.result();
}

// The sheet of the kind about a record the demo books hold, over the home screen.
Place sheetOf(Sheet::Kind kind)
{
    return { u"the sheet "_s + SheetHost::kindName(kind), [kind](KeyCensus& t) -> QWidget* {
                t.goTo(Screen::vorra);
                std::optional<Sheet> sheet;
                switch (kind) {
                case Sheet::Kind::payment:
                case Sheet::Kind::creditNote:
                case Sheet::Kind::reminder:
                    if (const std::optional<QUuid> invoice = issuedInvoice(t))
                        sheet = Sheet { kind, *invoice, {} };
                    break;
                case Sheet::Kind::rebill:
                    sheet = Sheet::rebill(t.lib().clients.first().id);
                    break;
                case Sheet::Kind::bankResult:
                    if (const std::optional<QString> summary = importSummary(t))
                        sheet = Sheet::bankResult(*summary);
                    break;
                case Sheet::Kind::recurring:
                    sheet = Sheet::recurring();
                    break;
                case Sheet::Kind::exportYear:
                    sheet = Sheet::exportYear();
                    break;
                case Sheet::Kind::onboarding:
                    sheet = Sheet::onboarding();
                    break;
                case Sheet::Kind::rates:
                    issuedInvoice(t);
                    sheet = Sheet::rates();
                    break;
                }
                return sheet ? t.openSheet(*sheet) : t.cannot(u"the books hold nothing it is about"_s);
            } };
}

// A record just made by the program's action for it, open in its editor as the action left it.
QList<Place> newRecords()
{
    QList<Place> places;
    for (const ExpenseKind kind : allCases<ExpenseKind>())
        places.append({ u"a new "_s + rawValue(kind) + u" expense"_s, [kind](KeyCensus& t) {
                           ExpenseActions::newExpense(t.model(), kind == ExpenseKind::mileage);
                           KeyCensus::finish();
                           return editorShown(t, u"expenseEditor"_s, RecordEditor::Edits::expense);
                       } });
    for (const DocKind kind : allCases<DocKind>())
        places.append({ u"a new "_s + title(kind).toLower(), [kind](KeyCensus& t) {
                           DocumentActions::newDocument(t.model(), kind);
                           KeyCensus::finish();
                           return editorShown(t, u"docEditor"_s, RecordEditor::Edits::document);
                       } });
    places.append({ u"a new client"_s, [](KeyCensus& t) {
                       ClientActions::newClient(t.model());
                       KeyCensus::finish();
                       return editorShown(t, u"clientEditor"_s, RecordEditor::Edits::client);
                   } });
    places.append({ u"a new item"_s, [](KeyCensus& t) {
                       if (ClientsView* view = clientsScreen(t)) {
                           view->setTab(ClientsTab::catalogue);
                           view->setSelectedItem(ClientActions::addItem(t.model()).id);
                           KeyCensus::finish();
                       }
                       return editorShown(t, u"itemEditor"_s, RecordEditor::Edits::item);
                   } });
    return places;
}

// Where the keyboard was left before a screen's shortcut is pressed.
enum class LeftOn { whereTheWindowStarts, theScreensFirstButton, aFieldOfAnOpenRecord };

// Opens a record of the screen in its editor, as a click in its list does; the editor's name, none
// for a screen without records.
std::optional<QString> openRecord(KeyCensus& t, Screen screen)
{
    switch (screen) {
    case Screen::vorra:
    case Screen::bank:
    case Screen::reports:
        return std::nullopt;
    case Screen::expenses:
        t.model().selection().setSelectedExpense(t.lib().expenses.first().id);
        return u"expenseEditor"_s;
    case Screen::invoices:
        t.model().selection().setSelectedDoc(firstDocument(
            t.lib(), [](const Document& d) { return d.kind == DocKind::invoice && d.state == DocState::draft; }));
        return u"docEditor"_s;
    case Screen::clients:
        t.model().selection().setSelectedClient(t.lib().clients.first().id);
        return u"clientEditor"_s;
    }
    return std::nullopt;
}

// The field of the editor a click puts the keyboard in: its first day, where Down would change the
// record, else its first stop that is no button.
QWidget* fieldOf(QWidget* editor)
{
    for (DayPicker* day : editor->findChildren<DayPicker*>()) {
        if (day->isVisible() && day->isEnabled())
            return day;
    }
    for (QWidget* w = editor->nextInFocusChain(); w != editor && editor->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) && !Census::isButton(w))
            return w;
    }
    return nullptr;
}

// Leaves the keyboard as `left` says on a fresh window; what was done, none where the screen has
// no such place.
std::optional<QString> leave(KeyCensus& t, Screen screen, LeftOn left)
{
    switch (left) {
    case LeftOn::whereTheWindowStarts:
        return u"from a fresh window"_s;
    case LeftOn::theScreensFirstButton: {
        t.goTo(screen);
        ScreenView* view = t.screenShown();
        for (QWidget* w = view->nextInFocusChain(); w != view && view->isAncestorOf(w); w = w->nextInFocusChain()) {
            if (qobject_cast<QAbstractButton*>(w) && w->isVisible() && Census::isButton(w)) {
                w->setFocus(Qt::TabFocusReason);
                Typist::settle();
                return u"left on "_s + Census::spoken(w);
            }
        }
        return std::nullopt;
    }
    case LeftOn::aFieldOfAnOpenRecord: {
        const std::optional<QString> editorName = openRecord(t, screen);
        if (!editorName)
            return std::nullopt;
        t.goTo(screen);
        QWidget* editor = t.window()->findChild<QWidget*>(*editorName);
        QWidget* field = editor ? fieldOf(editor) : nullptr;
        if (!field)
            return u"with no field found in "_s + *editorName;
        // Where a person's click lands: the box under the pointer, a field's own line of text.
        const QPoint at(8, field->height() / 2);
        QWidget* under = field->childAt(at) ? field->childAt(at) : field;
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(field, at));
        Typist::settle();
        return u"after a click into "_s + Census::spoken(field);
    }
    }
    return std::nullopt;
}

// Where a screen's shortcut left the keyboard, if that is not on the screen's list (or, without
// one, a stop of the screen that is no button), outside any editor.
QString misplaced(KeyCensus& t, Screen screen, QWidget* start)
{
    ScreenView* view = t.screenShown();
    QWidget* entry = view ? view->entryStop() : nullptr;
    if (t.model().screenState().screen() != screen || !view)
        return u"does not show the screen"_s;
    if (!start || !view->isAncestorOf(start))
        return u"leaves the keyboard outside the screen"_s;
    if (Census::editorOf(start))
        return u"leaves the keyboard in the record's editor"_s;
    if (auto* button = qobject_cast<QAbstractButton*>(start); button && !button->isCheckable())
        return u"leaves the keyboard on a button"_s;
    if (entry && entry->isVisible() && entry != start && !entry->isAncestorOf(start))
        return u"does not put the keyboard on "_s + Census::spoken(entry);
    return {};
}

// Presses the key where the keyboard is, with any menu it opens closed and any question answered
// No; what it changed in the books.
QString changedBy(KeyCensus& t, Qt::Key key)
{
    const Library before = t.lib();
    t.model().confirm = [](const Question&) { return false; };
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [] { KeyCensus::closePopups(); });
    closer.start();
    Typist::key(t.keysGoTo(), key);
    KeyCensus::finish();
    closer.stop();
    KeyCensus::closePopups();
    Typist::settle();
    return Census::changeOf(before, t.lib()).said();
}

// What the field's box draws short of the figure it holds: nothing when the figure is whole and at
// the smallest size a figure is drawn in or larger.
QString drawnShort(NumberField* field)
{
    field->layout()->activate();
    auto* box = qobject_cast<TextBox*>(field->lineEdit());
    if (!box)
        return u"no box to draw in"_s;
    const QFont font = box->shownFont();
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    if (box->shownText() == box->text() && size >= Theme::smallestFigure)
        return {};
    return u"\u00AB"_s + box->shownText() + u"\u00BB at "_s + QString::number(size) + u" px, the box "_s
        + QString::number(field->width()) + u" wide"_s;
}

// Shows the field (its rows hidden until a record needs them too) holding the widest figure it
// takes, an amount's in every currency; what each drew short.
QStringList figuresDrawnShort(NumberField* field)
{
    for (QWidget* w = field; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->isHidden())
            w->show();
    }
    if (QApplication::focusWidget() && field->isAncestorOf(QApplication::focusWidget()))
        QApplication::focusWidget()->clearFocus();
    Typist::settle();
    QStringList missing;
    const auto check = [&](const QString& figure) {
        if (const QString drawn = drawnShort(field); !drawn.isEmpty())
            missing.append(figure + u" drawn "_s + drawn);
    };
    if (auto* money = qobject_cast<MoneyField*>(field)) {
        for (const Currency& currency : Currency::all()) {
            money->setCurrency(currency.code);
            money->setValue(MoneyField::largest);
            check(currency.code + u' ' + money->widestFigure());
        }
    } else if (auto* quantity = qobject_cast<QuantityField*>(field)) {
        quantity->setValue(QuantityField::largest);
        check(QuantityField::widestFigure());
    } else if (auto* rate = qobject_cast<RateField*>(field)) {
        rate->setValue(RateField::largest);
        check(RateField::widestFigure());
    } else {
        missing.append(u"a kind of number box the check does not know"_s);
    }
    return missing;
}

} // namespace

TEST_F(KeyCensusTest, NoButtonOfAScreenAsEnteredChangesTheBooksUnasked)
{
    QList<Place> places;
    for (const Screen screen : Screens::all())
        places.append({ Screens::title(screen) + u", as entered"_s, [screen](KeyCensus& t) {
                           t.goTo(screen);
                           return t.screenShown() ? t.window() : t.cannot(u"no screen shows"_s);
                       } });
    censusOf(places);
}

TEST_F(KeyCensusTest, NoButtonOfAnExpenseChangesTheBooksUnasked)
{
    QList<Place> places;
    for (const ExpenseKind kind : allCases<ExpenseKind>())
        places.append(expenseOpen(kind));
    censusOf(places);
}

TEST_P(KeyCensusOfDocuments, NoButtonOfADocumentInAnyStateChangesTheBooksUnasked)
{
    QList<Place> places;
    for (const DocState state : allCases<DocState>()) {
        if (takes(GetParam(), state))
            places.append(documentOpen(GetParam(), state));
    }
    censusOf(places);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KeyCensusOfDocuments, testing::ValuesIn(allCases<DocKind>()),
    [](const testing::TestParamInfo<DocKind>& kind) { return rawValue(kind.param).toStdString(); });

TEST_F(KeyCensusTest, NoButtonOfATabChangesTheBooksUnasked)
{
    QList<Place> places;
    for (const ClientsTab tab : ClientsTabs::all())
        places.append(clientsTab(tab));
    for (const BankFilter filter : BankFilters::all())
        places.append(bankTab(filter));
    for (const ReportTabRow& row : reportTabs())
        places.append(reportTab(row));
    censusOf(places);
}

TEST_F(KeyCensusTest, NoButtonOfASheetChangesTheBooksUnasked)
{
    QList<Place> places;
    for (const Sheet::Kind kind : SheetKinds::all())
        places.append(sheetOf(kind));
    censusOf(places);
}

TEST_F(KeyCensusTest, NoButtonOfASettingsPageChangesTheBooksUnasked)
{
    QList<Place> places;
    const int pages = SettingsWindow(model(), SettingsWindow::Updates {}).count();
    for (int page = 0; page < pages; ++page)
        places.append({ u"the settings, page "_s + QString::number(page + 1),
            [page](KeyCensus& t) { return t.openSettings(page); } });
    censusOf(places);
}

TEST_F(KeyCensusTest, NoButtonOfANewRecordChangesTheBooksUnasked)
{
    censusOf(newRecords());
}

// Every number box of the places a person types figures in (an expense of each kind, a draft of
// each kind of document with its lines, the catalogue's item, every sheet and settings page), each
// shown with the widest figure it takes: drawn whole, in the smallest size a figure is drawn in or
// larger. A box's rows hidden for the record at hand (a foreign currency's rate, a trip's distance)
// are shown for it.
TEST_F(KeyCensusTest, EveryNumberBoxIsWideEnoughForTheFiguresItTakes)
{
    QList<Place> places;
    for (const ExpenseKind kind : allCases<ExpenseKind>())
        places.append(expenseOpen(kind));
    for (const DocKind kind : allCases<DocKind>())
        places.append(documentOpen(kind, DocState::draft));
    for (const ClientsTab tab : ClientsTabs::all())
        places.append(clientsTab(tab));
    for (const Sheet::Kind kind : SheetKinds::all())
        places.append(sheetOf(kind));
    const int pages = SettingsWindow(model(), SettingsWindow::Updates {}).count();
    for (int page = 0; page < pages; ++page)
        places.append({ u"the settings, page "_s + QString::number(page + 1),
            [page](KeyCensus& t) { return t.openSettings(page); } });

    QStringList failures;
    int boxes = 0;
    for (const Place& place : places) {
        QString why;
        QWidget* window = openAfresh(place, why);
        if (!window) {
            failures.append(place.name + u": cannot be opened ("_s + why + u")"_s);
            continue;
        }
        for (NumberField* field : window->findChildren<NumberField*>()) {
            ++boxes;
            const QString named = place.name + u", "_s + Census::spoken(field) + u": "_s;
            for (const QString& drawn : figuresDrawnShort(field))
                failures.append(named + drawn);
        }
    }
    std::printf("%d number boxes\n", boxes);
    EXPECT_GT(boxes, 0);
    EXPECT_TRUE(failures.isEmpty()) << str(failures.join(u"\n"_s));
}

// Each screen's shortcut pressed as keys where the keyboard is: from a fresh window, after the
// keyboard was left on the screen's first button, and after a click into a field of an open
// record; with the screen shown already, and from another screen. The keyboard lands on the
// screen's list (or, without one, its first stop that is no button), never in an editor, and
// Return, Space and Down pressed there change nothing.
TEST_F(KeyCensusTest, AScreenEnteredByItsShortcutStartsWhereTheKeysChangeNothing)
{
    QStringList failures;
    QStringList report;
    for (const Screen screen : Screens::all()) {
        const int position = int(Screens::all().indexOf(screen));
        const Screen other = Screens::all().at((position + 1) % Screens::all().size());
        const QString shortcut = u"Ctrl+"_s + QString::number(position + 1);
        for (const LeftOn left :
            { LeftOn::whereTheWindowStarts, LeftOn::theScreensFirstButton, LeftOn::aFieldOfAnOpenRecord }) {
            for (const bool fromAnother : { false, true }) {
                if (left == LeftOn::whereTheWindowStarts && fromAnother)
                    continue;
                for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space, Qt::Key_Down }) {
                    restore();
                    const std::optional<QString> done = leave(*this, screen, left);
                    if (!done)
                        continue;
                    QString where = Screens::title(screen) + u" ("_s + *done;
                    if (!(lib() == fresh()))
                        failures.append(
                            where + u"): that changed the books: "_s + Census::changeOf(fresh(), lib()).said());
                    if (fromAnother) {
                        goTo(other);
                        where += u", then "_s + Screens::title(other);
                    }
                    where += u"): "_s + shortcut;
                    goTo(screen);
                    QWidget* start = QApplication::focusWidget();
                    const QString startSaid = Census::spoken(start);
                    if (const QString wrong = misplaced(*this, screen, start);
                        !wrong.isEmpty() && key == Qt::Key_Return)
                        failures.append(where + u" "_s + wrong + u" but on "_s + startSaid);
                    const QString changed = changedBy(*this, key);
                    const QString line = where + u" starts on "_s + startSaid + u", "_s + QKeySequence(key).toString()
                        + u" "_s + (changed.isEmpty() ? u"changes nothing"_s : u"changes the books: "_s + changed);
                    report.append(line);
                    if (!changed.isEmpty())
                        failures.append(line);
                }
            }
        }
    }
    std::printf("%s\n", qPrintable(report.join(u'\n')));
    std::fflush(stdout);
    EXPECT_TRUE(failures.isEmpty()) << str(failures.join(u"\n"_s));
}
