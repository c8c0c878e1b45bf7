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

#include "CensusPlaces.h"

#include "Fields/DayPicker.h"
#include "Fields/MoneyField.h"
#include "Fields/QuantityField.h"
#include "Fields/RateField.h"
#include "Fields/TextBox.h"
#include "Focus/RowFocus.h"
#include "Money/Currency.h"
#include "Presses/RowActions.h"
#include "Theme/Typo.h"

#include <QAbstractItemView>
#include <QFontInfo>
#include <QLayout>

namespace {

using Place = KeyCensus::Place;
using CensusPlaces::bankTab;
using CensusPlaces::clientsTab;
using CensusPlaces::documentOpen;
using CensusPlaces::expenseOpen;
using CensusPlaces::firstDocument;
using CensusPlaces::newRecords;
using CensusPlaces::reportTab;
using CensusPlaces::sheetAbout;
using CensusPlaces::sheetOf;
using CensusPlaces::takes;

class KeyCensusTest : public KeyCensus { };

class KeyCensusOfDocuments : public KeyCensusTest, public testing::WithParamInterface<DocKind> { };

// Where the keyboard was left before a screen's shortcut is pressed.
enum class LeftOn { whereTheWindowStarts, theScreensFirstButton, aRowsButton, aFieldOfAnOpenRecord };

// Where the keyboard stands in a list whose rows have buttons drawn in them, while it has one.
RowFocus* rowFocusOf(QWidget* widget)
{
    return RowFocus::of(qobject_cast<QAbstractItemView*>(widget));
}

// Puts the keyboard on a button drawn in a row of one of the screen's lists, as a person does:
// Tab to the list, Down to the row, Right to the button. The first button that acts there and then
// (a match, a link) is taken before one that opens a menu. What was done, none where no list of the
// screen has a row with a button.
std::optional<QString> onARowsButton(KeyCensus& t, Screen screen)
{
    t.goTo(screen);
    ScreenView* view = t.screenShown();
    if (!view)
        return std::nullopt;
    struct Spot {
        QAbstractItemView* list = nullptr;
        int row = -1;
        int part = -1;
    };
    Spot acting;
    Spot menu;
    for (QAbstractItemView* list : view->findChildren<QAbstractItemView*>()) {
        if (!list->isVisible() || !RowFocus::of(list) || !list->model())
            continue;
        const RowActions* actions = RowActions::of(list);
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()) && !acting.list; ++row) {
            const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
            const QList<RowActions::Button> buttons = actions->rowButtons(index, list->visualRect(index));
            for (int part = 0; part < buttons.size() && !acting.list; ++part) {
                Spot& spot = buttons.at(part).opensMenu ? menu : acting;
                if (!spot.list)
                    spot = { list, row, part };
            }
        }
    }
    const Spot found = acting.list ? acting : menu;
    if (!found.list)
        return std::nullopt;
    for (int i = 0; i < KeyCensus::kMostStops && QApplication::focusWidget() != found.list; ++i)
        KeyCensus::tab(t.window());
    RowFocus* focus = RowFocus::of(found.list);
    if (QApplication::focusWidget() != found.list)
        return u"with the list out of the Tab key's reach"_s;
    for (int i = 0; i < KeyCensus::kMostStops && focus->row() != found.row; ++i)
        Typist::key(found.list, focus->row() < found.row ? Qt::Key_Down : Qt::Key_Up);
    for (int i = 0; i < KeyCensus::kMostStops && focus->part() != found.part; ++i)
        Typist::key(found.list, focus->part() < found.part ? Qt::Key_Right : Qt::Key_Left);
    if (focus->row() != found.row || focus->part() != found.part)
        return u"with the arrows short of a row's button"_s;
    return u"left on "_s + Census::spoken(found.list);
}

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
    case LeftOn::aRowsButton:
        return onARowsButton(t, screen);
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
    if (const RowFocus* focus = rowFocusOf(start); focus && focus->part() >= 0)
        return u"leaves the keyboard on a row's button"_s;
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

// A kind of sheet the census opens about a record says that it is about one, so that its id names the
// record: the sheet about another record is another sheet, which the window opens in its place. A kind
// about no record says so too.
TEST_F(KeyCensusTest, EveryKindOfSheetAboutARecordSaysSo)
{
    for (const Sheet::Kind kind : SheetKinds::all()) {
        SCOPED_TRACE(SheetKinds::title(kind).toStdString());
        const std::optional<Sheet> sheet = sheetAbout(*this, kind);
        ASSERT_TRUE(sheet.has_value());
        EXPECT_EQ(SheetKinds::aboutARecord(kind), !sheet->record.isNull());
        if (!sheet->record.isNull()) {
            EXPECT_NE(*sheet, (Sheet { kind, QUuid::createUuid() })) << "the sheet about another record is the same";
        }
    }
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
// keyboard was left on the screen's first button, on a button drawn in a row of one of its lists,
// and after a click into a field of an open record; with the screen shown already, and from another
// screen. The keyboard lands on the screen's list itself (or, without one, its first stop that is
// no button), never on a row's button nor in an editor, and Return, Space and Down pressed there
// change nothing.
TEST_F(KeyCensusTest, AScreenEnteredByItsShortcutStartsWhereTheKeysChangeNothing)
{
    QStringList failures;
    QStringList report;
    for (const Screen screen : Screens::all()) {
        const int position = int(Screens::all().indexOf(screen));
        const Screen other = Screens::all().at((position + 1) % Screens::all().size());
        const QString shortcut = u"Ctrl+"_s + QString::number(position + 1);
        for (const LeftOn left : { LeftOn::whereTheWindowStarts, LeftOn::theScreensFirstButton, LeftOn::aRowsButton,
                 LeftOn::aFieldOfAnOpenRecord }) {
            for (const bool fromAnother : { false, true }) {
                if (left == LeftOn::whereTheWindowStarts && fromAnother)
                    continue;
                for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space, Qt::Key_Down }) {
                    restore();
                    const std::optional<QString> done = leave(*this, screen, left);
                    if (!done)
                        continue;
                    QString where = Screens::title(screen) + u" ("_s + *done;
                    if (const RowFocus* focus = rowFocusOf(keysGoTo());
                        left == LeftOn::aRowsButton && (!focus || focus->part() < 0)) {
                        failures.append(where + u"): the keys did not reach a row's button"_s);
                        continue;
                    }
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
