// The ways text and the keyboard reach the boxes of the program, tried at random: in every editor and
// sheet of the key census's places, random sequences of keys typed one at a time, pastes, middle-button
// pastes, drops from another box, Return, Tab, Escape, a click elsewhere, a click on the sheet's record
// button, the window losing the keyboard and getting it back, the calendar pop-up's keys and Ctrl+Z.
// After each sequence the books are read back through the place opened afresh: each box keeps the
// value it had or the one of the whole text the person last left or Returned there that the box
// accepts; nothing else changed, unless the record button was pressed with every box accepted (then
// exactly one record); and while a box shows a text it refuses, it has the invalid state. Three
// more ways in are tried the same way: Return pressed three times at 20 ms on the sheet a button
// opened, a screen's shortcut pressed after the keyboard was on a row's button, and removals by the
// keys or a button taken back with Ctrl+Z.
//
// Seeded: VORRA_WAYS_IN_SEED (a number, or "time" for one from the clock) starts the run, which is
// otherwise the same every time; VORRA_WAYS_IN_SEQUENCES says how many sequences (100 by default),
// VORRA_WAYS_IN_SECONDS (or --ways-in-seconds=N) runs sequences for that long instead, and
// VORRA_WAYS_IN_REPLAY runs the one sequence of that seed, as a failure prints it. VORRA_WAYS_IN_ONLY
// keeps to the places whose name holds its words ("removals", "shortcut", "Payment", …), and
// VORRA_WAYS_IN_TELL prints every sequence.

#include "CensusPlaces.h"

#include "Books/DocumentStatus.h"
#include "Fields/DayPicker.h"
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Fields/NumberField.h"
#include "Fields/QuantityField.h"
#include "Fields/RateField.h"
#include "Fields/SearchField.h"
#include "Fields/TaxIDField.h"
#include "Money/Currency.h"
#include "SettingsView/SettingsForm.h"
#include "Sheets/SheetDialog.h"
#include "Tax/GSTIN.h"
#include "Theme/BusStates.h"
#include "Theme/RowFocus.h"
#include "Theme/ThemedLabel.h"
#include "Views/Row.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>

#include <cstdio>
#include <random>

namespace {

namespace WaysIn {

// What a box holds, as the books keep it.
enum class Kind { money, quantity, rate, day, text, taxID, lines };

// A text a person puts in a box, and what a box of each kind keeps for it: an amount in hundredths
// of the currency's unit, a quantity in thousandths, a rate in millionths, a day; nothing where the
// box refuses it. `rupees` marks a text that names the rupee, read only by a box in rupees.
struct Sample {
    QString text;
    std::optional<qint64> number = {};
    QDate day = {};
    bool rupees = false;
};

// What each kind of box is given. An amount is one number in one grouping with at most a currency
// mark around it and no more decimals than its currency has; a quantity is one plain number; a rate
// one plain positive rate, with the home currency's code after it at most; a date is read whole, a
// two-digit year as the year ending in those digits within the hundred years that end twenty years
// after today (today is 15 June 2025 in the tests, so «99» is 1999 and «50» is 1950).
QList<Sample> samples(Kind kind)
{
    switch (kind) {
    case Kind::money:
        return { { u"2500"_s, 250000 }, { u"100"_s, 10000 }, { u"1,234.50"_s, 123450 }, { u"486.00"_s, 48600 },
            { u"99"_s, 9900 }, { u"\u20B9 2,500.50"_s, 250050, {}, true }, { u"Rs.2500"_s, 250000, {}, true },
            { u"2,500 INR"_s, 250000, {}, true }, { u"(2500)"_s }, { u"12.5.2026"_s }, { u"2e3"_s }, { u"3 2,500"_s },
            { u"-2500"_s }, { u"0.005"_s }, { u"486.0099"_s }, { u"2500/-"_s },
            { u"Paid cash to driver 12.5.2026"_s } };
    case Kind::quantity:
        return { { u"2.5"_s, 2500 }, { u"12"_s, 12000 }, { u"1,000"_s, 1000000 }, { u"3"_s, 3000 }, { u"1.2.3"_s },
            { u"3 2,500"_s }, { u"2e3"_s }, { u"-1"_s }, { u"5k"_s }, { u"12 lakh"_s }, { u"2,500 INR"_s },
            { u"12.5.2026"_s }, { u"Paid cash to driver 12.5.2026"_s } };
    case Kind::rate:
        return { { u"83.5"_s, 83'500'000 }, { u"84.12"_s, 84'120'000 }, { u"84.12 INR"_s, 84'120'000, {}, true },
            { u"90"_s, 90'000'000 }, { u"1 USD = 83.5 INR"_s }, { u"0"_s }, { u"8.32E+01"_s }, { u"12.5.2026"_s },
            { u"Paid cash to driver 12.5.2026"_s } };
    case Kind::day:
        return { { u"24 Nov 2026"_s, {}, QDate(2026, 11, 24) }, { u"24/11/2026"_s, {}, QDate(2026, 11, 24) },
            { u"5/1/2027"_s, {}, QDate(2027, 1, 5) }, { u"24/12/2026"_s, {}, QDate(2026, 12, 24) },
            { u"24/11/99"_s, {}, QDate(1999, 11, 24) }, { u"1/1/50"_s, {}, QDate(1950, 1, 1) }, { u"31 Jun 2026"_s },
            { u"32/01/2026"_s }, { u"29 Feb 2027"_s }, { u"29/2/2027"_s }, { u"00/00/0000"_s }, { u"1/1/0"_s } };
    case Kind::text:
    case Kind::taxID:
    case Kind::lines:
        return { { u"Blue Tokai"_s }, { u"PO 4471"_s }, { u"\u20B9 2,500.50"_s }, { u"Rs.2500"_s }, { u"(2500)"_s },
            { u"Paid cash to driver 12.5.2026"_s }, { u"24 Nov 2026"_s } };
    }
    return {};
}

// A box of a place: the line of text the keys go to, and the field it belongs to.
struct Box {
    QPointer<QWidget> edit; // a QLineEdit, or a QPlainTextEdit for notes
    QPointer<QWidget> field; // the NumberField, DayPicker or KField around it, else the edit
    Kind kind = Kind::text;
    QString name; // as a screen reader says it
    QString key; // the name with its place among boxes of that name, the same in the place opened again
};

Kind kindOf(QWidget* field, QWidget* edit)
{
    if (qobject_cast<QPlainTextEdit*>(edit))
        return Kind::lines;
    if (qobject_cast<DayPicker*>(field))
        return Kind::day;
    if (qobject_cast<MoneyField*>(field))
        return Kind::money;
    if (qobject_cast<QuantityField*>(field))
        return Kind::quantity;
    if (qobject_cast<RateField*>(field))
        return Kind::rate;
    for (QWidget* up = field; up; up = up->parentWidget()) {
        if (qobject_cast<TaxIDField*>(up))
            return Kind::taxID;
    }
    return Kind::text;
}

// The box as a person names it: as a screen reader says it, or, for a box that says no name, by
// the label of its row or the name the program gives it.
QString nameOf(QWidget* field, QWidget* edit)
{
    const QString spoken = Census::spoken(field);
    if (!spoken.endsWith(u"''"_s))
        return spoken;
    QString name = !field->objectName().isEmpty() ? field->objectName() : edit->objectName();
    for (QWidget* up = field; up && name.isEmpty(); up = up->parentWidget()) {
        if (auto* row = qobject_cast<Row*>(up))
            name = row->label()->text();
        else if (auto* formRow = qobject_cast<FormRow*>(up))
            name = formRow->label()->text();
        else if (!up->objectName().isEmpty() && up != field)
            name = up->objectName() + u" box"_s;
    }
    return QString::fromLatin1(field->metaObject()->className()) + u" '"_s + name + u"' (no name said)"_s;
}

// What tells the box from the others of its place, whatever the keyboard is on: the name the
// program gives it or its field, else the label of its row, with its kind.
QString idOf(QWidget* field, QWidget* edit)
{
    QString id = !field->objectName().isEmpty() ? field->objectName() : edit->objectName();
    for (QWidget* up = field; up && id.isEmpty(); up = up->parentWidget()) {
        if (auto* row = qobject_cast<Row*>(up))
            id = row->label()->text();
        else if (auto* formRow = qobject_cast<FormRow*>(up))
            id = formRow->label()->text();
        else if (!up->objectName().isEmpty() && up != field)
            id = up->objectName() + u" box"_s;
    }
    return QString::fromLatin1(field->metaObject()->className()) + u' ' + id;
}

// The boxes of the editors and sheets the window shows, in the order they were made.
QList<Box> boxesIn(QWidget* window)
{
    QList<Box> boxes;
    QHash<QString, int> seen;
    if (!window)
        return boxes;
    for (QWidget* edit : window->findChildren<QWidget*>()) {
        auto* line = qobject_cast<QLineEdit*>(edit);
        auto* area = qobject_cast<QPlainTextEdit*>(edit);
        if ((!line && !area) || !edit->isVisible() || !edit->isEnabled())
            continue;
        if ((line && line->isReadOnly()) || (area && area->isReadOnly()) || !Census::editorOf(edit))
            continue;
        QWidget* field = edit;
        bool picker = false;
        for (QWidget* up = edit->parentWidget(); up && up != window; up = up->parentWidget()) {
            if (qobject_cast<QComboBox*>(up) || qobject_cast<SearchField*>(up))
                picker = true;
            if (qobject_cast<DayPicker*>(up) || qobject_cast<NumberField*>(up) || qobject_cast<KField*>(up)) {
                field = up;
                break;
            }
        }
        if (picker || (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) && !qobject_cast<DayPicker*>(field)))
            continue;
        // The text of a new rule is what its button adds, not a value the books keep.
        if (field->objectName() == u"newRule"_s || edit->objectName() == u"newRule"_s)
            continue;
        Box box;
        box.edit = edit;
        box.field = field;
        box.kind = kindOf(field, edit);
        box.name = nameOf(field, edit);
        const QString id = idOf(field, edit);
        box.key = id + u" #"_s + QString::number(seen[id]++);
        boxes.append(box);
    }
    return boxes;
}

QString currencyOf(const Box& box)
{
    auto* money = qobject_cast<MoneyField*>(box.field);
    return money ? money->currency() : u"INR"_s;
}

// The texts a person puts in the box: a text that names the rupee only in a box in rupees.
QList<Sample> samplesFor(const Box& box)
{
    QList<Sample> offered;
    const bool rupees = currencyOf(box) == u"INR"_s;
    for (const Sample& sample : samples(box.kind)) {
        if (!sample.rupees || rupees)
            offered.append(sample);
    }
    return offered;
}

QLineEdit* lineOf(const Box& box)
{
    return qobject_cast<QLineEdit*>(box.edit.data());
}

QString shownIn(const Box& box)
{
    return Typist::shown(box.edit);
}

// What the box holds, as the books keep it: its number, day or text.
QString heldBy(const Box& box)
{
    if (auto* number = qobject_cast<NumberField*>(box.field))
        return QString::number(number->value());
    if (auto* day = qobject_cast<DayPicker*>(box.field))
        return day->day().iso();
    return Typist::shown(box.edit);
}

// The box's invalid entry, on the field or its line of text, as the accessibility bus hands it to
// assistive technology (Qt's own state set has no invalid entry: BusStates adds it).
bool saysInvalid(const Box& box)
{
    for (QWidget* widget : { box.field.data(), box.edit.data() }) {
        if (widget && BusStates::isInvalidEntry(widget))
            return true;
    }
    return false;
}

// What the box keeps for the text, as its books hold it; nothing for a text it refuses.
// Keys that end in the beginning of the quantity's own unit («5k» of «5 km»): a number still on its
// way, which the field shows no refusal for until the keys stop short of it.
bool unitOnItsWay(const Box& box, const QString& text)
{
    const auto* quantity = qobject_cast<const QuantityField*>(box.field.data());
    if (!quantity || quantity->unit().isEmpty())
        return false;
    qsizetype letters = 0;
    while (letters < text.size() && text.at(text.size() - 1 - letters).isLetter())
        ++letters;
    return letters > 0 && letters < quantity->unit().size()
        && quantity->unit().startsWith(text.right(letters), Qt::CaseInsensitive);
}

std::optional<QString> meaning(const Box& box, const QString& text)
{
    if (box.kind == Kind::text)
        return QString(text).replace(u'\n', u' ');
    if (box.kind == Kind::lines)
        return text;
    if (box.kind == Kind::taxID)
        return QString(text).replace(u'\n', u' ');
    for (const Sample& sample : samples(box.kind)) {
        if (sample.text != text)
            continue;
        if (box.kind == Kind::day)
            return sample.day.isValid()
                ? std::optional<QString>(Day(sample.day.year(), sample.day.month(), sample.day.day()).iso())
                : std::nullopt;
        if (!sample.number || (sample.rupees && currencyOf(box) != u"INR"_s))
            return std::nullopt;
        if (box.kind != Kind::money)
            return QString::number(*sample.number);
        // Hundredths in a currency of another number of decimals: more than it has are refused.
        const qint64 exponent = Currency::of(currencyOf(box)).exponent;
        qint64 minor = *sample.number;
        for (qint64 e = exponent; e < 2; ++e) {
            if (minor % 10)
                return std::nullopt;
            minor /= 10;
        }
        for (qint64 e = 2; e < exponent; ++e)
            minor *= 10;
        return QString::number(minor);
    }
    return std::nullopt; // a text no rule of the box reads: a number joined to another, refused
}

// What the books keep for a text the box accepts: a tax number as typed or in its clean form
// (upper case, letters and digits only), as the tax rules read it.
QStringList keptFor(const Box& box, const QString& value)
{
    if (box.kind == Kind::taxID && GSTIN::clean(value) != value)
        return { value, GSTIN::clean(value) };
    return { value };
}

// What the person expects of a box: what it keeps (any of `kept`, most often one), and the text they
// have put in it since they came into it, while they are still there.
struct Expect {
    QStringList kept;
    std::optional<QString> pending;
    bool typingDate = false; // keys typed into a date, read when the typing ends
};

// One step of a sequence, as it is told when the sequence fails.
struct Step {
    QString said;
};

class WaysInAtRandom : public KeyCensus {
public:
    using Rng = std::mt19937_64;

    // A place whose boxes are tried: one of the census's, or the payment sheet opened from its button.
    struct Where {
        Place place;
        bool sheet = false;
        bool records = false; // its record button makes one record (a payment, a credit note)
        // Whether a change of the books is one the place's boxes make, beside its record's own.
        std::function<bool(const Library&, const Library&)> edits = {};
    };

    static bool onlyTheRates(const Library& before, const Library& after)
    {
        Library back = after;
        back.rates = before.rates;
        return back == before;
    }

    // Where the sequence is, and what it found wrong, each in words.
    Where m_where;
    QStringList m_failures;
    QStringList m_steps;
    // The boxes' expectations by key, and which box the keyboard is in (-1: none).
    QHash<QString, Expect> m_expect;
    int m_in = -1;
    QList<Box> m_boxes;
    QPointer<QWidget> m_scope;
    Library m_before;
    bool m_recordedOnce = false;
    bool m_over = false;
    Rng m_rng;

    int pick(int n) { return n <= 0 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(m_rng)); }
    bool chance(int percent) { return pick(100) < percent; }

    void fail(const QString& what) { m_failures.append(what); }

    void step(const QString& said) { m_steps.append(said); }

    // ---- The places

    QList<Where> places()
    {
        QList<Where> where;
        for (const ExpenseKind kind : allCases<ExpenseKind>())
            where.append(Where { CensusPlaces::expenseOpen(kind) });
        for (const DocKind kind : allCases<DocKind>())
            where.append(Where { CensusPlaces::documentOpen(kind, DocState::draft) });
        for (const ClientsTab tab : ClientsTabs::all())
            where.append(Where { CensusPlaces::clientsTab(tab) });
        for (const Sheet::Kind kind : SheetKinds::all()) {
            const bool records = kind == Sheet::Kind::payment || kind == Sheet::Kind::creditNote;
            // The exchange rates are edited in place, as an editor's fields edit its record.
            if (kind == Sheet::Kind::rates)
                where.append(Where { CensusPlaces::sheetOf(kind), false, false, onlyTheRates });
            else
                where.append(Where { CensusPlaces::sheetOf(kind), true, records });
        }
        where.append(Where { paymentFromItsButton(), true, true });
        const int pages = SettingsWindow(model(), SettingsWindow::Updates {}).count();
        for (int page = 0; page < pages; ++page)
            where.append(Where { { u"the settings, page "_s + QString::number(page + 1),
                [page](KeyCensus& t) { return t.openSettings(page); } } });
        return where;
    }

    // The payment sheet as a person opens it: the keyboard on an issued invoice's "Record Payment"
    // button, and Return.
    static Place paymentFromItsButton()
    {
        return { u"the sheet Record Payment, opened by Return on its button"_s, [](KeyCensus& t) -> QWidget* {
                    std::optional<QUuid> owing;
                    for (const Document& d : t.lib().documents) {
                        if (!owing && d.kind == DocKind::invoice && d.state == DocState::issued
                            && d.currency == u"INR"_s && balance(t.lib(), d) > 0)
                            owing = d.id;
                    }
                    if (!owing)
                        return t.cannot(u"no invoice in rupees is owed"_s);
                    t.model().screenState().setDocKind(DocKind::invoice);
                    t.model().screenState().setDocFilter(DocFilter::all);
                    t.model().selection().setSelectedDoc(owing);
                    t.goTo(Screen::invoices);
                    QWidget* window = t.window();
                    QAbstractButton* button = nullptr;
                    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
                        if (b->isVisible() && b->isEnabled() && b->text().remove(u'&') == u"Record Payment"_s)
                            button = b;
                    }
                    if (!button)
                        return t.cannot(u"the invoice shows no Record Payment button"_s);
                    button->setFocus(Qt::TabFocusReason);
                    Typist::key(button, Qt::Key_Return);
                    KeyCensus::finish();
                    QWidget* sheet = t.sheetShown();
                    return sheet ? sheet : t.cannot(u"Return on Record Payment opened no sheet"_s);
                } };
    }

    QWidget* scopeOf(QWidget* window) const
    {
        if (auto* settings = qobject_cast<SettingsWindow*>(window))
            return settings->page(settings->currentIndex());
        return window;
    }

    void refind()
    {
        QList<Box> now = boxesIn(m_scope);
        // The keys stay with the boxes the sequence began with, where the place rebuilt one.
        m_boxes = now;
    }

    int indexOf(const QString& key) const
    {
        for (int i = 0; i < m_boxes.size(); ++i) {
            if (m_boxes.at(i).key == key)
                return i;
        }
        return -1;
    }

    int focusedBox() const
    {
        QWidget* focus = QApplication::focusWidget();
        for (int i = 0; i < m_boxes.size(); ++i) {
            const Box& b = m_boxes.at(i);
            if (focus && (focus == b.edit || focus == b.field))
                return i;
        }
        return -1;
    }

    bool sheetOpen() const { return m_scope && m_scope->isVisible() && qobject_cast<QDialog*>(m_scope.data()); }

    // ---- The model of the person

    Expect& expect(const Box& box) { return m_expect[box.key]; }

    // What the box's text stands for now, as the person put it there: its meaning, or none while
    // they have put in a text it refuses. A box they put nothing in since they came stands for what it keeps.
    std::optional<QString> standsFor(const Box& box)
    {
        const Expect& e = expect(box);
        if (!e.pending)
            return e.kept.value(0);
        return meaning(box, *e.pending);
    }

    bool refuses(const Box& box)
    {
        const Expect& e = expect(box);
        return e.pending && !meaning(box, *e.pending);
    }

    // The person leaves the box (or ends the keys typed into a date): a text it accepts is kept; a
    // refused one gives way to what was kept.
    void left(const Box& box)
    {
        Expect& e = expect(box);
        if (e.pending) {
            if (const std::optional<QString> now = meaning(box, *e.pending))
                e.kept = keptFor(box, *now);
        }
        e.pending.reset();
        e.typingDate = false;
    }

    // A new text begins over the whole of the old: the text it replaces, when the box accepted it,
    // is what a refused text after it gives back (the number as it stood when the new edit began).
    void replacing(const Box& box)
    {
        Expect& e = expect(box);
        if (e.pending) {
            if (const std::optional<QString> now = meaning(box, *e.pending))
                e.kept = keptFor(box, *now);
        }
    }

    void leaveWhereTheKeyboardIs(int except = -1)
    {
        if (m_in >= 0 && m_in != except && m_in < m_boxes.size())
            left(m_boxes.at(m_in));
    }

    // While a box shows a text it refuses, it says so to assistive technology.
    void checkRefusalHeard(const Box& box, const QString& way)
    {
        if (refuses(box) && box.edit && !saysInvalid(box))
            fail(box.name + u" shows \u00AB"_s + shownIn(box) + u"\u00BB after "_s + way
                + u", a text it refuses, without the invalid state"_s);
    }

    // What the person typed, pasted or put is what the box shows while they are in it.
    void checkShows(const Box& box, const QString& way)
    {
        const Expect& e = expect(box);
        if (!e.pending || box.kind == Kind::day || box.kind == Kind::taxID || !box.edit)
            return;
        QString wanted = *e.pending;
        if (box.kind != Kind::lines)
            wanted.replace(u'\n', u' ');
        if (shownIn(box) != wanted)
            fail(box.name + u" shows \u00AB"_s + shownIn(box) + u"\u00BB after "_s + way + u", where \u00AB"_s + wanted
                + u"\u00BB was put"_s);
    }

    // ---- The ways in

    void clickIntoBox(const Box& box, bool onTheDay = false)
    {
        QApplication::setActiveWindow(box.edit->window());
        Typist::settle();
        QWidget* surface = Typist::surface(box.edit);
        const QPoint at
            = onTheDay ? QPoint(4, surface->height() / 2) : QPoint(surface->width() - 3, surface->height() / 2);
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        Typist::settle();
    }

    void typeKeys(QWidget* where, const QString& text)
    {
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : where;
            if (c.isDigit())
                QTest::sendKeyEvent(
                    QTest::Click, target, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c), Qt::NoModifier);
            else if (c == u' ')
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_Space, QString(c), Qt::NoModifier);
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
            Typist::settle();
        }
    }

    void windowAwayAndBack()
    {
        QWidget* window = QApplication::activeWindow();
        QApplication::setActiveWindow(nullptr);
        Typist::settle();
        if (window)
            QApplication::setActiveWindow(window);
        Typist::settle();
    }

    // Keys one at a time over the whole text, perhaps with another window taking the keyboard
    // between two of them.
    void typeInto(int index, QString text = {})
    {
        const Box box = m_boxes.at(index);
        if (!box.edit)
            return;
        const QList<Sample> offered = samplesFor(box);
        if (text.isEmpty())
            text = offered.at(pick(int(offered.size()))).text;
        const bool away = text.size() > 1 && chance(35);
        const int split = away ? 1 + pick(int(text.size()) - 1) : int(text.size());
        QString said = u"keys \u00AB"_s + text.left(split) + u"\u00BB"_s;
        if (away)
            said += u", another window takes the keyboard and gives it back, keys \u00AB"_s + text.mid(split)
                + u"\u00BB"_s;
        step(said + u" into "_s + box.name);
        if (box.kind == Kind::day && expect(box).typingDate) {
            // Keys typed into a date are one date: a new one begins once the last has been left.
            Typist::key(QApplication::focusWidget(), Qt::Key_Tab);
            left(box);
            m_in = -1;
        }
        leaveWhereTheKeyboardIs(index);
        clickIntoBox(box, box.kind == Kind::day);
        if (box.kind != Kind::day) {
            replacing(box);
            Typist::selectAll(box.edit);
        }
        m_in = index;
        Expect& e = expect(box);
        e.pending = text;
        e.typingDate = box.kind == Kind::day;
        typeKeys(box.edit, text.left(split));
        if (away) {
            windowAwayAndBack();
            if (focusedBox() != index)
                fail(box.name + u" lost the keyboard to another window for good"_s);
            typeKeys(box.edit, text.mid(split));
        }
        checkShows(box, u"the keys"_s);
        if (box.kind != Kind::day)
            if (!unitOnItsWay(box, text))
                checkRefusalHeard(box, u"the keys"_s);
    }

    void pasteInto(int index)
    {
        const Box box = m_boxes.at(index);
        if (!box.edit)
            return;
        const QList<Sample> offered = samplesFor(box);
        QString text = offered.at(pick(int(offered.size()))).text;
        if (box.kind == Kind::text && chance(30))
            text = text + u"\n"_s; // copied with the line break after it, as a cell is
        step(u"pastes \u00AB"_s + text + u"\u00BB over "_s + box.name);
        leaveWhereTheKeyboardIs(index);
        clickIntoBox(box);
        replacing(box);
        const std::optional<QString> before = expect(box).pending;
        const QString shownBefore = shownIn(box);
        Typist::selectAll(box.edit);
        QGuiApplication::clipboard()->setText(text);
        Typist::key(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        m_in = index;
        Expect& e = expect(box);
        if (box.kind == Kind::day) {
            dateTextCameIn(box, text, shownBefore);
        } else {
            e.pending = box.kind == Kind::text ? text.trimmed() : text;
            checkShows(box, u"the paste"_s);
            checkRefusalHeard(box, u"the paste"_s);
        }
        // Ctrl+Z takes the paste back, as one step (a tax number, which the box writes in its clean
        // form, is left out).
        if (box.kind != Kind::day && box.kind != Kind::taxID && chance(30)) {
            step(u"Ctrl+Z in "_s + box.name);
            Typist::key(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            e.pending = before;
            if (shownIn(box) != shownBefore)
                fail(box.name + u" shows \u00AB"_s + shownIn(box)
                    + u"\u00BB after Ctrl+Z, where the paste replaced \u00AB"_s + shownBefore + u"\u00BB"_s);
            if (!before)
                e.pending.reset();
        }
    }

    void middleClickInto(int index)
    {
        const Box box = m_boxes.at(index);
        if (!box.edit)
            return;
        if (!lineOf(box))
            return;
        const QList<Sample> offered = samplesFor(box);
        const QString text = offered.at(pick(int(offered.size()))).text;
        step(u"middle-clicks the selection \u00AB"_s + text + u"\u00BB into "_s + box.name);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard->supportsSelection())
            return; // only a display with a selection has a middle-button paste
        leaveWhereTheKeyboardIs(index);
        const QString shownBefore = shownIn(box);
        clipboard->setText(text, QClipboard::Selection);
        QApplication::setActiveWindow(box.edit->window());
        QTest::mouseClick(box.edit, Qt::MiddleButton, {}, QPoint(box.edit->width() - 3, box.edit->height() / 2));
        Typist::settle();
        m_in = focusedBox();
        Expect& e = expect(box);
        const QString now = shownIn(box);
        if (box.kind == Kind::text || box.kind == Kind::lines) {
            e.pending = now;
            return;
        }
        if (now == shownBefore)
            return; // refused as a whole: the box holds what it did, typed and not yet left or not
        // The selection replaces the number, as a click and typing do, or the box refuses the text it
        // makes: joined to the number it showed, it stands for none.
        replacing(box);
        e.pending = now == text ? text : now;
        if (box.kind == Kind::day) {
            dateTextCameIn(box, text, shownBefore);
            return;
        }
        checkRefusalHeard(box, u"the middle-button paste"_s);
    }

    // A box's selected text dragged onto another box and dropped there, as the window system hands
    // it over: text/plain offered to be moved or copied, a move proposed (as a plain drag between two
    // boxes does). The source removes its text only when the drop took it as a move.
    void dropOnto(int index)
    {
        const Box target = m_boxes.at(index);
        if (!target.edit)
            return;
        QList<int> sources;
        for (int i = 0; i < m_boxes.size(); ++i) {
            if (i != index && (m_boxes.at(i).kind == Kind::text || m_boxes.at(i).kind == Kind::lines))
                sources.append(i);
        }
        if (sources.isEmpty() || !lineOf(target))
            return;
        const int from = sources.at(pick(int(sources.size())));
        const Box source = m_boxes.at(from);
        if (!source.edit)
            return;
        // A text that, joined to any number or date, makes none.
        QList<Sample> offered;
        for (const Sample& s : samplesFor(target)) {
            if (!s.text.isEmpty() && !s.text.front().isDigit())
                offered.append(s);
        }
        if (offered.isEmpty())
            offered = samples(Kind::text);
        const QString text = offered.at(pick(int(offered.size()))).text;
        step(u"puts \u00AB"_s + text + u"\u00BB in "_s + source.name + u", selects it and drags it onto "_s
            + target.name);

        // The text goes into the source as a paste.
        leaveWhereTheKeyboardIs(from);
        clickIntoBox(source);
        replacing(source);
        Typist::selectAll(source.edit);
        QGuiApplication::clipboard()->setText(text);
        Typist::key(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        m_in = from;
        expect(source).pending = text;
        Typist::selectAll(source.edit);

        const QString targetBefore = shownIn(target);
        const QString heldBefore = heldBy(target);
        const std::optional<QString> standing = standsFor(target);
        auto* mime = new QMimeData;
        mime->setText(text);
        QWidget* into = target.edit;
        const QPointF at(into->width() - 3, into->height() / 2.0);
        const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
        QDragEnterEvent enter(at.toPoint(), actions, mime, Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(into, &enter);
        bool taken = false;
        bool moved = false;
        if (enter.isAccepted()) {
            QDragMoveEvent move(at.toPoint(), actions, mime, Qt::LeftButton, Qt::NoModifier);
            move.setDropAction(Qt::MoveAction);
            QApplication::sendEvent(into, &move);
            if (move.isAccepted()) {
                QDropEvent drop(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
                drop.setDropAction(Qt::MoveAction);
                QApplication::sendEvent(into, &drop);
                taken = drop.isAccepted();
                moved = taken && drop.dropAction() == Qt::MoveAction;
            }
        }
        delete mime;
        if (moved) {
            if (auto* line = qobject_cast<QLineEdit*>(source.edit.data()); line && line->hasSelectedText())
                line->del();
            else if (auto* area = qobject_cast<QPlainTextEdit*>(source.edit.data()))
                area->textCursor().removeSelectedText();
        }
        Typist::settle();
        expect(source).pending = shownIn(source);
        // A drop that gave the keyboard to the box it landed on left the box it came from.
        if (focusedBox() != from) {
            left(source);
            m_in = focusedBox();
        }
        Expect& e = expect(target);
        if (target.kind == Kind::text || target.kind == Kind::taxID || target.kind == Kind::lines) {
            // A text box takes the text where it was dropped, and keeps it.
            left(target);
            e.kept = keptFor(target, heldBy(target));
            if (taken && target.kind != Kind::taxID && shownIn(target) != targetBefore + text)
                fail(target.name + u" shows \u00AB"_s + shownIn(target) + u"\u00BB after \u00AB"_s + text
                    + u"\u00BB was dropped at its end on \u00AB"_s + targetBefore + u"\u00BB"_s);
            return;
        }
        const std::optional<QString> wanted = meaning(target, text);
        if (!taken) {
            if (heldBy(target) != heldBefore)
                fail(target.name + u" refused the drop of \u00AB"_s + text + u"\u00BB but holds "_s + heldBy(target)
                    + u" where it held "_s + heldBefore);
            return;
        }
        // Taken: the box must accept what the drop put in it, and keep it.
        if (heldBy(target) == heldBefore && heldBefore != wanted) {
            fail(target.name + u" refused what the drop of \u00AB"_s + text + u"\u00BB made of \u00AB"_s + targetBefore
                + u"\u00BB, yet took the drop"_s
                + (moved ? u" as a move: "_s + source.name + u" lost its text (now \u00AB"_s + shownIn(source)
                            + u"\u00BB)"_s
                         : QString()));
        } else if (!wanted || heldBy(target) != *wanted) {
            fail(target.name + u" took the drop of \u00AB"_s + text + u"\u00BB from "_s + source.name
                + (moved ? u" (the source lost it)"_s : QString()) + u" and shows \u00AB"_s + shownIn(target)
                + u"\u00BB holding "_s + heldBy(target)
                + (wanted ? u", where the text stands for "_s + *wanted : u", a text it refuses"_s));
        }
        if (wanted) {
            e.kept = { *wanted };
            e.pending.reset();
        } else if (standing) {
            e.kept = { *standing, heldBy(target) };
        }
    }

    // A date pasted or middle-clicked in: the day it shows is one the person chose, when the text
    // is that date or the field made a whole day of it; any other text stands there refused.
    void dateTextCameIn(const Box& box, const QString& text, const QString& shownBefore)
    {
        Expect& e = expect(box);
        e.typingDate = false;
        const QString now = shownIn(box);
        if (now == shownBefore) {
            e.pending.reset();
            return;
        }
        const QDate shown = QDate::fromString(now, u"d MMM yyyy"_s);
        if (shown.isValid()) {
            // The day it shows is what the box holds now, and what a press on the record button
            // records; the day the text stands for, and what it kept before, may still be stored.
            if (const std::optional<QString> day = meaning(box, text))
                e.kept.prepend(*day);
            e.kept.prepend(Day(shown.year(), shown.month(), shown.day()).iso());
            e.pending.reset();
            return;
        }
        e.pending = now;
        checkRefusalHeard(box, u"a date put in whole"_s);
    }

    bool keyboardInABox() { return (m_in = focusedBox()) >= 0; }

    void pressReturn()
    {
        if (!keyboardInABox() || m_boxes.at(m_in).kind == Kind::lines)
            return;
        const Box box = m_boxes.at(m_in);
        step(u"Return in "_s + box.name);
        if (m_scope && qobject_cast<SheetDialog*>(m_scope.data())) {
            press(u"Return in "_s + box.name, [&] { Typist::key(QApplication::focusWidget(), Qt::Key_Return); });
            return;
        }
        const bool refused = refuses(box);
        Typist::key(QApplication::focusWidget(), Qt::Key_Return);
        if (refused) {
            checkRefusalHeard(box, u"Return"_s);
        } else {
            left(box);
        }
        if (focusedBox() != m_in && !refused)
            m_in = focusedBox();
    }

    void pressTab()
    {
        if (!keyboardInABox())
            return;
        step(u"Tab in "_s + m_boxes.at(m_in).name);
        const Box box = m_boxes.at(m_in);
        Typist::key(QApplication::focusWidget(), Qt::Key_Tab);
        left(box);
        m_in = focusedBox();
    }

    void pressEscape()
    {
        if (!keyboardInABox())
            return;
        const Box box = m_boxes.at(m_in);
        if (box.kind == Kind::day && expect(box).typingDate)
            return; // Escape over keys typed into a date: nothing says what a person means by it
        step(u"Escape in "_s + box.name);
        if (sheetOpen()) {
            // Escape closes a sheet without acting. One whose boxes edit the books in place (the
            // rates) keeps what they hold as it closes, as leaving them does.
            const bool inPlace = !m_where.sheet;
            if (inPlace)
                left(box);
            const Library before = lib();
            Typist::key(QApplication::focusWidget(), Qt::Key_Escape);
            finish();
            if (sheetShown())
                fail(u"Escape in "_s + box.name + u" left the sheet open"_s);
            if (!inPlace && !(lib() == before))
                fail(u"Escape in "_s + box.name + u" changed the books: "_s + Census::changeOf(before, lib()).said());
            m_over = true;
            return;
        }
        Typist::key(QApplication::focusWidget(), Qt::Key_Escape);
        if (focusedBox() != m_in) {
            left(box);
            m_in = focusedBox();
        }
    }

    // A click on a spot of the place that takes no keyboard, such as a label: the keyboard stays
    // where it is, and keys typed into a date end.
    void clickElsewhere()
    {
        QWidget* spot = nullptr;
        for (QLabel* label : m_scope->findChildren<QLabel*>()) {
            if (label->isVisible() && label->focusPolicy() == Qt::NoFocus && !label->text().contains(u"<a"_s)
                && label->width() > 20 && !label->openExternalLinks()
                && !(label->textInteractionFlags() & Qt::LinksAccessibleByMouse)) {
                spot = label;
                break;
            }
        }
        if (!spot)
            return;
        step(u"a click on \u00AB"_s + qobject_cast<QLabel*>(spot)->text().left(30) + u"\u00BB"_s);
        QApplication::setActiveWindow(spot->window());
        QTest::mouseClick(spot, Qt::LeftButton, {}, QPoint(4, spot->height() / 2));
        Typist::settle();
        const int now = focusedBox();
        if (m_in >= 0 && m_in < m_boxes.size()) {
            const Box box = m_boxes.at(m_in);
            if (box.kind == Kind::day || now != m_in)
                left(box);
            if (now == m_in && box.kind != Kind::day)
                checkRefusalHeard(box, u"a click beside the box"_s);
        }
        m_in = now;
    }

    void windowChange()
    {
        step(u"another window takes the keyboard and gives it back"_s);
        const int before = focusedBox();
        windowAwayAndBack();
        if (before >= 0 && focusedBox() != before)
            fail(m_boxes.at(before).name + u" lost the keyboard to another window for good"_s);
        if (before >= 0) {
            // Keys still on their way (a date's, a number's before its unit) are not yet refused:
            // the window change did not end them.
            const Box& box = m_boxes.at(before);
            const Expect& e = expect(box);
            const bool onItsWay
                = (box.kind == Kind::day && e.typingDate) || (e.pending && unitOnItsWay(box, *e.pending));
            checkShows(box, u"another window took the keyboard and gave it back"_s);
            if (!onItsWay)
                checkRefusalHeard(box, u"another window took the keyboard and gave it back"_s);
        }
    }

    // The calendar opened from the date's keyboard, a few arrow keys (and perhaps a year typed),
    // then Return, which chooses the day the arrows reached, or Escape, which chooses nothing.
    void calendarKeys(int index)
    {
        const Box box = m_boxes.at(index);
        if (!box.edit)
            return;
        auto* picker = qobject_cast<DayPicker*>(box.field);
        if (!picker)
            return;
        if (expect(box).typingDate || m_in != index) {
            leaveWhereTheKeyboardIs();
            clickIntoBox(box, true);
            m_in = index;
        }
        int days = 0;
        QList<std::pair<Qt::Key, QString>> keys;
        const int arrows = pick(4);
        for (int i = 0; i < arrows; ++i) {
            switch (pick(4)) {
            case 0:
                keys.append({ Qt::Key_Right, u"Right"_s });
                days += 1;
                break;
            case 1:
                keys.append({ Qt::Key_Left, u"Left"_s });
                days -= 1;
                break;
            case 2:
                keys.append({ Qt::Key_Down, u"Down"_s });
                days += 7;
                break;
            default:
                keys.append({ Qt::Key_Up, u"Up"_s });
                days -= 7;
                break;
            }
        }
        const bool year = chance(30);
        if (year) {
            for (const QChar c : u"2027"_s)
                keys.append({ Qt::Key(Qt::Key_0 + c.digitValue()), QString(c) });
        }
        // Return after a year typed: what it chooses is the calendar's own, so only Escape follows.
        const bool choose = !year && chance(60);
        QStringList said;
        for (const auto& k : keys)
            said.append(k.second);
        step(u"the calendar of "_s + box.name + u" opened with F4, keys "_s
            + (said.isEmpty() ? u"none"_s : said.join(u' ')) + (choose ? u", Return"_s : u", Escape"_s));
        const Expect& e = expect(box);
        const QString from = e.kept.value(0);
        Typist::key(picker, Qt::Key_F4);
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || !QTest::qWaitForWindowExposed(popup, kPatientMs)) {
            step(u"(no calendar showed)"_s);
            m_in = focusedBox();
            return;
        }
        for (const auto& k : keys) {
            QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : popup;
            QTest::keyClick(at, k.first);
            Typist::settle();
        }
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : popup;
        QTest::keyClick(at, choose ? Qt::Key_Return : Qt::Key_Escape);
        Typist::settle();
        closePopups();
        Typist::settle();
        if (choose && !from.isEmpty()) {
            const QDate was = QDate::fromString(from, Qt::ISODate);
            const QDate to = was.addDays(days);
            expect(box).kept = { Day(to.year(), to.month(), to.day()).iso() };
        }
        m_in = focusedBox();
    }

    // A press of the sheet's record button (a click, or Return that presses it): with a box showing
    // a text it refuses, nothing is recorded, the sheet stays and the keyboard goes to that box; with
    // every box accepted and the button enabled, one record is made of what the boxes hold.
    void press(const QString& how, const std::function<void()>& act)
    {
        auto* sheet = qobject_cast<SheetDialog*>(m_scope.data());
        if (!sheet)
            return;
        int refusing = -1;
        for (int i = 0; i < m_boxes.size(); ++i) {
            if (refuses(m_boxes.at(i)))
                refusing = i;
        }
        const bool enabled = sheet->primaryButton() && sheet->primaryButton()->isEnabled();
        if (refusing < 0)
            leaveWhereTheKeyboardIs();
        QHash<QString, QString> holds;
        for (const Box& b : std::as_const(m_boxes))
            holds.insert(b.key.section(u' ', 1).section(u" #"_s, 0, 0), standsFor(b).value_or(QString()));
        const Library before = lib();
        const QPointer<SheetDialog> guard(sheet);
        const QString refusedText = refusing >= 0 ? shownIn(m_boxes.at(refusing)) : QString();
        act();
        finish();
        const Census::Change change = Census::changeOf(before, lib());
        const bool recordedBefore = m_recordedOnce;
        m_recordedOnce = m_recordedOnce || change.any();
        if (refusing >= 0) {
            const Box& b = m_boxes.at(refusing);
            if (change.any())
                fail(how + u" while "_s + b.name + u" shows \u00AB"_s + refusedText
                    + u"\u00BB, a text it refuses, recorded: "_s + change.said() + recordedPayment(before));
            if (!guard || !guard->isVisible()) {
                fail(how + u" while "_s + b.name + u" shows a text it refuses closed the sheet"_s);
                m_over = true;
                return;
            }
            if (focusedBox() != refusing)
                fail(how + u" while "_s + b.name + u" shows a text it refuses left the keyboard elsewhere"_s);
            checkRefusalHeard(b, how);
            m_in = focusedBox();
            return;
        }
        if (!enabled) {
            if (change.any())
                fail(how + u" on a disabled button: "_s + change.said());
            m_in = focusedBox();
            return;
        }
        if (m_where.records) {
            // The sheet may refuse what its boxes hold together (more received than is owed): then it
            // stays open and records nothing. Otherwise one record.
            if (!change.any() && guard && guard->isVisible())
                step(u"(the sheet recorded nothing and stayed open)"_s);
            else if (change.made.size() != 1 || !change.rewritten.isEmpty())
                fail(how + u" with every box accepted made \u201C"_s + change.said()
                    + u"\u201D where one record was due"_s);
            if (recordedBefore && change.any())
                fail(how + u" recorded a second time"_s);
            checkRecorded(before, holds, how);
        }
        m_recordedOnce = m_recordedOnce || change.any();
        if (!guard || !guard->isVisible())
            m_over = true;
        m_in = focusedBox();
    }

    // The payment a press made, in words.
    QString recordedPayment(const Library& before) const
    {
        for (const Document& d : lib().documents) {
            const std::optional<Document> was = before.document(d.id);
            if (was && d.payments.size() == was->payments.size() + 1)
                return u" of "_s + QString::number(d.payments.last().amount) + u" (TDS "_s
                    + QString::number(d.payments.last().tds) + u", dated "_s + d.payments.last().date.iso() + u") on "_s
                    + d.number.value_or(QString());
        }
        return {};
    }

    QString heldNow(const Box& box) const { return box.edit ? heldBy(box) : QString(); }

    // The payment recorded holds what its boxes held.
    void checkRecorded(const Library& before, const QHash<QString, QString>& holds, const QString& how)
    {
        for (const Document& d : lib().documents) {
            const std::optional<Document> was = before.document(d.id);
            if (!was || d.payments.size() != was->payments.size() + 1)
                continue;
            const Payment& p = d.payments.last();
            const QList<std::pair<QString, QString>> fields = { { u"received"_s, QString::number(p.amount) },
                { u"tds"_s, QString::number(p.tds) }, { u"date"_s, p.date.iso() }, { u"reference"_s, p.reference } };
            for (const auto& [name, value] : fields) {
                if (holds.contains(name) && !holds.value(name).isEmpty() && holds.value(name) != value)
                    fail(how + u" recorded "_s + name + u" "_s + value + u" where the box held "_s + holds.value(name));
            }
        }
    }

    void clickRecord()
    {
        auto* sheet = qobject_cast<SheetDialog*>(m_scope.data());
        if (!sheet || !sheet->primaryButton())
            return;
        const QString name = sheet->primaryButton()->text().remove(u'&');
        step(u"a click on \u00AB"_s + name + u"\u00BB"_s);
        press(u"A click on \u00AB"_s + name + u"\u00BB"_s, [sheet] {
            QApplication::setActiveWindow(sheet);
            QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
        });
    }

    // Return three times at 20 ms, as a key that bounces or repeats: the first may record, the others
    // act on nothing, neither on the button that opened the sheet nor on the sheet opened again.
    void returnBurst()
    {
        if (!keyboardInABox())
            return;
        const Box box = m_boxes.at(m_in);
        step(u"Return three times at 20 ms in "_s + box.name);
        const QString how = u"Return three times at 20 ms in "_s + box.name;
        press(how, [this] {
            for (int i = 0; i < 3; ++i) {
                // A sheet that closed gives the keyboard back to the main window, as the window
                // system does.
                if (!QApplication::activeWindow())
                    QApplication::setActiveWindow(window());
                // Stamped by the keyboard's clock 20 ms apart, as the window system stamps them.
                Typist::press(Qt::Key_Return, 20);
            }
        });
        // Whatever the later keys opened again is closed unused.
        if (!m_scope || !m_scope->isVisible()) {
            m_over = true;
            closeAll();
        }
    }

    // ---- A sequence over the boxes of a place

    void runBoxes(const Where& where)
    {
        m_where = where;
        QString why;
        QWidget* window = openAfresh(where.place, why);
        if (!window) {
            fail(where.place.name + u": cannot be opened ("_s + why + u")"_s);
            return;
        }
        m_scope = scopeOf(where.sheet && sheetShown() ? sheetShown() : window);
        m_boxes = boxesIn(m_scope);
        if (m_boxes.isEmpty())
            return;
        for (const Box& b : std::as_const(m_boxes))
            m_expect.insert(b.key, { { heldBy(b) }, {} });
        m_before = lib();
        const Census::Edited edited = Census::editedBy(Census::editorOf(m_boxes.first().edit), model());
        m_in = focusedBox();
        QStringList asked;
        model().confirm = [&asked](const Question& q) {
            asked.append(q.title);
            return false;
        };

        // On the sheet its button opened, what a hurried person does first: an amount and Return
        // that bounces.
        const auto open = [this] {
            refind();
            return !m_over && m_scope && m_scope->isVisible() && !m_boxes.isEmpty();
        };
        if (where.place.name.contains(u"opened by Return"_s) && chance(50)) {
            const int received = indexOf(u"MoneyField received #0"_s);
            if (received >= 0) {
                typeInto(received, u"100"_s);
                returnBurst();
            }
        }
        // On a sheet that records, what a hurried person does too: a number or a date typed, and a
        // click on the record button at once.
        if (where.records && chance(40) && open()) {
            QList<int> figures;
            for (int i = 0; i < m_boxes.size(); ++i) {
                if (m_boxes.at(i).kind == Kind::money || m_boxes.at(i).kind == Kind::day)
                    figures.append(i);
            }
            if (!figures.isEmpty()) {
                typeInto(figures.at(pick(int(figures.size()))));
                clickRecord();
            }
        }
        const int steps = 3 + pick(6);
        for (int s = 0; s < steps && !m_over; ++s) {
            if (!m_scope || !m_scope->isVisible())
                break;
            refind();
            if (m_boxes.isEmpty())
                break;
            const int index = pick(int(m_boxes.size()));
            const Box& box = m_boxes.at(index);
            const bool sheet = sheetOpen();
            switch (pick(sheet ? 14 : 12)) {
            case 0:
            case 1:
            case 2:
                if (box.kind != Kind::lines)
                    typeInto(index);
                break;
            case 3:
                pasteInto(index);
                break;
            case 4:
                middleClickInto(index);
                break;
            case 5:
                dropOnto(index);
                break;
            case 6:
                pressReturn();
                break;
            case 7:
                pressTab();
                break;
            case 8:
                if (chance(50))
                    pressEscape();
                else
                    clickElsewhere();
                break;
            case 9:
                windowChange();
                break;
            case 10:
                if (box.kind == Kind::day)
                    calendarKeys(index);
                else
                    typeInto(index);
                break;
            case 11:
                clickElsewhere();
                break;
            case 12:
                clickRecord();
                break;
            case 13:
                returnBurst();
                break;
            }
        }
        if (!asked.isEmpty())
            step(u"(asked \u201C"_s + asked.join(u"\u201D, \u201C"_s) + u"\u201D, answered no)"_s);

        // The person leaves the box they are in: the last way they left it.
        if (!m_over && m_scope && m_scope->isVisible()) {
            m_in = focusedBox();
            if (m_in >= 0) {
                const Box box = m_boxes.at(m_in);
                step(u"Tab out of "_s + box.name);
                Typist::key(QApplication::focusWidget(), Qt::Key_Tab);
                left(box);
            }
        }
        finish();
        model().confirm = [](const Question&) { return false; };
        if (where.sheet) {
            const Census::Change change = Census::changeOf(m_before, lib());
            if (change.any() && !m_recordedOnce)
                fail(u"the books changed with no record pressed: "_s + change.said());
            return;
        }
        // The place opened afresh on the books as they were left: each box shows what they keep.
        const Library after = lib();
        if (!(after == m_before) && !Census::editsOnly(m_before, after, edited)
            && !(where.edits && where.edits(m_before, after)))
            fail(u"the books changed beyond the record edited: "_s + Census::changeOf(m_before, after).said());
        restore(Books::asLeft);
        QWidget* again = where.place.open(*this);
        if (!again) {
            fail(u"the place could not be opened again"_s);
            return;
        }
        finish();
        const QList<Box> reopened = boxesIn(scopeOf(again));
        for (const Box& b : reopened) {
            const auto e = m_expect.constFind(b.key);
            if (e == m_expect.constEnd())
                continue;
            const QString held = heldBy(b);
            if (!e->kept.contains(held))
                fail(b.name + u" keeps "_s + held + u" in the books, where "_s + e->kept.join(u" or "_s)
                    + u" was left there"_s);
        }
    }

    // ---- Removals taken back with Ctrl+Z

    void runRemovals()
    {
        m_where = Where { { u"removals on the expenses screen"_s, {} } };
        restore();
        goTo(Screen::expenses);
        const Library before = lib();
        model().confirm = [](const Question&) { return true; };
        int removals = 0;
        model().selection().setSelectedExpense(lib().expenses.first().id);
        goTo(Screen::expenses);
        if (chance(50)) {
            removals = 1 + pick(2);
            step(u"Delete pressed "_s + QString::number(removals) + u" times on the list of expenses"_s);
            for (int i = 0; i < removals; ++i) {
                Typist::key(keysGoTo(), Qt::Key_Delete);
                finish();
            }
        } else {
            QAbstractButton* remove = nullptr;
            for (QAbstractButton* b : window()->findChildren<QAbstractButton*>()) {
                if (b->isVisible() && b->text().remove(u'&') == u"Delete Expense"_s)
                    remove = b;
            }
            if (!remove)
                return;
            removals = 1;
            step(u"a click on \u00ABDelete Expense\u00BB of the open expense"_s);
            QTest::mouseClick(remove, Qt::LeftButton);
            finish();
        }
        model().confirm = [](const Question&) { return false; };
        const qsizetype removed = before.expenses.size() - lib().expenses.size();
        if (removed != removals)
            fail(QString::number(removals) + u" removals removed "_s + QString::number(removed) + u" expenses"_s);
        step(u"Ctrl+Z pressed "_s + QString::number(removals) + u" times where the keyboard is"_s);
        for (int i = 0; i < removals; ++i) {
            QApplication::setActiveWindow(window());
            Typist::key(keysGoTo(), Qt::Key_Z, Qt::ControlModifier);
            finish();
        }
        if (!(lib() == before))
            fail(u"Ctrl+Z as many times as there were removals left the books with "_s
                + QString::number(lib().expenses.size()) + u" expenses where there were "_s
                + QString::number(before.expenses.size()) + u" ("_s + Census::changeOf(before, lib()).said() + u")"_s);
    }

    // ---- A screen's shortcut after the keyboard was on a row's button

    void runShortcutOntoARow()
    {
        m_where = Where { { u"a screen's shortcut after a row's button"_s, {} } };
        restore();
        const Screen screen = Screen::bank;
        goTo(screen);
        QAbstractItemView* list = nullptr;
        for (QAbstractItemView* view : screenShown()->findChildren<QAbstractItemView*>()) {
            if (view->isVisible() && RowFocus::of(view))
                list = view;
        }
        if (!list)
            return;
        list->setFocus(Qt::TabFocusReason);
        Typist::settle();
        // Down from row to row and Right along each, to a row's "Match …" button, else the last
        // button reached.
        const bool match = chance(75);
        bool found = false;
        for (int row = 0; row < 12 && !found; ++row) {
            if (row > 0)
                Typist::key(list, Qt::Key_Down);
            for (int left = 0; left < 4 && RowFocus::of(list)->part() >= 0; ++left)
                Typist::key(list, Qt::Key_Left);
            for (int right = 0; right < 4 && !found; ++right) {
                Typist::key(list, Qt::Key_Right);
                found = RowFocus::of(list)->part() >= 0 && (!match || Census::spoken(list).contains(u"'Match "_s));
            }
            if (!found && !match && RowFocus::of(list)->part() >= 0)
                found = true;
        }
        if (!found || RowFocus::of(list)->part() < 0)
            return;
        const QString button = Census::spoken(list);
        const int position = int(Screens::all().indexOf(screen));
        const QString shortcut = u"Ctrl+"_s + QString::number(position + 1);
        step(u"the keyboard on "_s + button + u" of the bank's list"_s);
        const Library before = lib();
        step(u"Ctrl+2"_s);
        model().selection().setSelectedExpense(lib().expenses.first().id);
        goTo(Screen::expenses);
        if (chance(70)) {
            if (auto* day = window()->findChild<DayPicker*>()) {
                for (DayPicker* d : window()->findChildren<DayPicker*>()) {
                    if (d->isVisible())
                        day = d;
                }
                step(u"a click into "_s + Census::spoken(day));
                QTest::mouseClick(day->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(8, day->height() / 2));
                Typist::settle();
            }
        }
        step(shortcut);
        goTo(screen);
        const Qt::Key key = chance(50) ? Qt::Key_Space : Qt::Key_Return;
        const QString keyName = key == Qt::Key_Space ? u"Space"_s : u"Return"_s;
        step(keyName + u" where the keyboard is, "_s + Census::spoken(QApplication::focusWidget()));
        Typist::key(keysGoTo(), key);
        finish();
        closeAll();
        if (!(lib() == before))
            fail(shortcut + u" then "_s + keyName + u" changed the books: "_s + Census::changeOf(before, lib()).said());
    }

    // ---- The run

    void runOne(quint64 seed, const QList<Where>& where)
    {
        m_rng.seed(seed);
        m_failures.clear();
        m_steps.clear();
        m_expect.clear();
        m_boxes.clear();
        m_in = -1;
        m_recordedOnce = false;
        m_over = false;
        m_scope = nullptr;
        int special = pick(20);
        const QString only = qEnvironmentVariable("VORRA_WAYS_IN_ONLY");
        if (!only.isEmpty())
            special = u"removals"_s.contains(only) ? 0 : u"shortcut"_s.contains(only) ? 1 : 2;
        const auto asked = [&only](const QString& name) { return only.isEmpty() || name.contains(only); };
        if (special == 0 && asked(u"removals"_s))
            runRemovals();
        else if (special == 1 && asked(u"shortcut"_s))
            runShortcutOntoARow();
        else if (special > 1) {
            // One sequence in four on a sheet that records, where a press may record what it should not.
            const bool recording = special < 7 && only.isEmpty();
            QList<Where> chosen;
            for (const Where& w : where) {
                if (asked(w.place.name) && (!recording || w.records))
                    chosen.append(w);
            }
            if (!chosen.isEmpty())
                runBoxes(chosen.at(pick(int(chosen.size()))));
        }
        closeAll();
    }
};

quint64 mixed(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The seconds asked for by the flag or the environment, none when neither asks.
std::optional<int> secondsAsked()
{
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(u"--ways-in-seconds="_s))
            return argument.section(u'=', 1).toInt();
    }
    if (qEnvironmentVariableIsSet("VORRA_WAYS_IN_SECONDS"))
        return qEnvironmentVariableIntValue("VORRA_WAYS_IN_SECONDS");
    return std::nullopt;
}

} // namespace WaysIn

using WaysIn::WaysInAtRandom;

} // namespace

TEST_F(WaysInAtRandom, EveryWayInKeepsWhatThePersonLeftAndRecordsOncePerPress)
{
    using namespace WaysIn;
    const QList<Where> where = places();
    quint64 seed = 770077;
    const QByteArray asked = qgetenv("VORRA_WAYS_IN_SEED");
    if (asked == "time")
        seed = quint64(QDateTime::currentMSecsSinceEpoch());
    else if (!asked.isEmpty())
        seed = asked.toULongLong(nullptr, 0);
    const QByteArray replay = qgetenv("VORRA_WAYS_IN_REPLAY");
    const std::optional<int> seconds = secondsAsked();
    const int sequences = replay.isEmpty() ? (qEnvironmentVariableIsSet("VORRA_WAYS_IN_SEQUENCES")
                                  ? qEnvironmentVariableIntValue("VORRA_WAYS_IN_SEQUENCES")
                                  : 100)
                                           : 1;
    std::printf("The ways in at random: seed %llu, %s\n", static_cast<unsigned long long>(seed),
        seconds ? qPrintable(QString::number(*seconds) + u" seconds"_s)
                : qPrintable(QString::number(sequences) + u" sequences"_s));
    std::fflush(stdout);
    QStringList failures;
    QSet<QString> distinct;
    QElapsedTimer clock;
    clock.start();
    int run = 0;
    for (int i = 0; seconds ? clock.elapsed() < qint64(*seconds) * 1000 : i < sequences; ++i) {
        const quint64 one = replay.isEmpty() ? mixed(mixed(seed) + quint64(i)) : replay.toULongLong(nullptr, 0);
        runOne(one, where);
        ++run;
        if (qEnvironmentVariableIsSet("VORRA_WAYS_IN_TELL"))
            std::printf("Sequence %d in %s:\n    %s\n", i, qPrintable(m_where.place.name),
                qPrintable(m_steps.join(u"\n    "_s)));
        if (m_failures.isEmpty())
            continue;
        const QString only = qEnvironmentVariable("VORRA_WAYS_IN_ONLY");
        const QString told = u"Sequence "_s + QString::number(i) + u" (VORRA_WAYS_IN_REPLAY="_s + QString::number(one)
            + (only.isEmpty() ? QString() : u" VORRA_WAYS_IN_ONLY='"_s + only + u"'"_s) + u"), in "_s
            + m_where.place.name + u":\n    "_s + m_steps.join(u"\n    "_s) + u"\n  found:\n    "_s
            + m_failures.join(u"\n    "_s);
        std::printf("%s\n", qPrintable(told));
        std::fflush(stdout);
        for (const QString& f : std::as_const(m_failures))
            distinct.insert(f);
        failures.append(told);
    }
    std::printf("The ways in at random: %d sequences, %lld failed\n", run, static_cast<long long>(failures.size()));
    std::fflush(stdout);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << run << " sequences failed (seed " << seed
                                    << "); the first:\n"
                                    << str(failures.value(0));
}
