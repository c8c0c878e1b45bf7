// Every way a text comes into a number box of the editors and sheets, tried as a person or a screen
// reader brings it: keys one at a time, Ctrl+V and Shift+Insert and the box's menu after the
// clipboard was set, a drop, and the accessibility interface's editable text with the keyboard
// elsewhere. Each text is read one way, whatever way it came: a number the box keeps is in the
// books, anything else is refused with its reason, the box an invalid entry, and the books keep
// what they had.

#include "DemoWindowTest.h"
#include "Typist.h"
#include "support/TestValues.h"

#include "Vorra/WidgetTesting.h"

#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/OpenBooks.h"
#include "Books/DocMath.h"
#include "Fields/NumberField.h"
#include "Money/MoneyFormat.h"
#include "Sheets/SheetDialog.h"
#include "Theme/BusStates.h"
#include "Theme/ThemedLabel.h"

#include <QAccessible>
#include <QLabel>
#include <QMimeData>

#include <functional>

using namespace Qt::Literals::StringLiterals;

class OneReadingTest : public DemoWindowTest {
public:
    const Library& lib() const { return m_model->books().lib(); }

    // The first expense that `which` takes, with old values put in by `change`, open in the editor.
    QWidget* expense(const std::function<bool(const Expense&)>& which, const std::function<void(Expense&)>& change)
    {
        reset();
        m_model->screenState().setScreen(Screen::expenses);
        for (const Expense& e : lib().expenses) {
            if (which(e)) {
                m_record = e.id;
                Expense changed = e;
                change(changed);
                ExpenseActions::update(*m_model, changed);
                break;
            }
        }
        m_model->selection().setSelectedExpense(m_record);
        Typist::settle();
        return m_root.get();
    }

    // A draft invoice in rupees with one line of 2.5 hrs at 486.00, open in the editor.
    QWidget* draft()
    {
        reset();
        DocumentActions::newDocument(*m_model, DocKind::invoice, lib().clients.first().id);
        m_record = *m_model->selection().selectedDoc();
        Document made = *lib().document(m_record);
        made.currency = u"INR"_s;
        made.rateMicros = 1'000'000;
        Line line(u"Work"_s, 2'500, 48'600, 1800);
        line.unit = u"hrs"_s;
        made.lines = { line };
        DocumentActions::update(*m_model, made);
        m_model->screenState().setScreen(Screen::invoices);
        m_model->screenState().setDocKind(DocKind::invoice);
        m_model->screenState().setDocFilter(DocFilter::all);
        m_model->selection().setSelectedDoc(m_record);
        Typist::settle();
        return m_root.get();
    }

    Expense theExpense() const { return lib().expense(m_record).value_or(Expense()); }
    Document theDocument() const { return lib().document(m_record).value_or(Document()); }

    // The box inside the named control that is showing.
    static QWidget* box(QWidget* in, const QString& name)
    {
        for (QWidget* control : in->findChildren<QWidget*>(name)) {
            if (control->isVisible())
                return qobject_cast<QLineEdit*>(control) ? control : control->findChild<QLineEdit*>();
        }
        return nullptr;
    }

    static QAbstractButton* button(QWidget* in, const QString& text)
    {
        for (auto* b : in->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->text() == text)
                return b;
        }
        return nullptr;
    }

    QString note() const
    {
        for (auto* label : QApplication::activeWindow()->findChildren<QLabel*>(u"refusalNote"_s)) {
            if (label->isVisible())
                return label->text();
        }
        return {};
    }

    QUuid m_record;
};

namespace {

struct Place {
    const char* name;
    std::function<QWidget*(OneReadingTest&)> open;
    QString find;
    std::function<qint64(const OneReadingTest&)> stored;
};

// How a text is brought into the box; whether the box then shows it (a refused drop never lands).
struct Way {
    const char* name;
    std::function<void(QWidget* box, const QString& text)> bring;
    bool lands;
};

} // namespace

TEST_F(OneReadingTest, EveryWayInIsReadOneWay)
{
    using T = OneReadingTest;
    const Place quantity { "line quantity, in hrs", [](T& t) { return t.draft(); }, u"lineQuantity"_s,
        [](const T& t) { return t.theDocument().lines.first().qtyMilli; } };
    const Place distance { "trip's distance, in km",
        [](T& t) {
            return t.expense([](const Expense& e) { return e.kind == ExpenseKind::mileage; },
                [](Expense& e) { e.distanceMilli = 12'000; });
        },
        u"distanceField"_s, [](const T& t) { return t.theExpense().distanceMilli; } };
    const Place rate { "exchange rate",
        [](T& t) {
            return t.expense([](const Expense& e) { return e.currency == u"USD"_s && e.rateMicros > 0; },
                [](Expense& e) { e.rateMicros = 83'500'000; });
        },
        u"exchangeRateField"_s, [](const T& t) { return t.theExpense().rateMicros; } };
    const Place amount { "expense amount",
        [](T& t) {
            return t.expense(
                [](const Expense& e) {
                    return e.kind == ExpenseKind::regular && e.currency == u"INR"_s && e.amount > 0;
                },
                [](Expense& e) { e.amount = 48'600; });
        },
        u"amountField"_s, [](const T& t) { return t.theExpense().amount; } };

    const struct {
        const Place& place;
        QString text;
        std::optional<qint64> stored; // absent: refused for `reason`, the books keeping what they had
        QString reason;
        bool onItsWay = false; // typed, keys that may yet make a number: refused only once the box is left
    } texts[] = {
        { quantity, u"1.125"_s, 1'125, {} },
        { quantity, u"3 hrs"_s, 3'000, {} },
        { quantity, u"1.2345"_s, std::nullopt, u"Too many decimals: type three at most, such as 1.125."_s },
        { quantity, u"0.0004"_s, std::nullopt, u"Too many decimals: type three at most, such as 1.125."_s },
        { quantity, u"5 hr"_s, std::nullopt, u"Not a number of hrs: type 5 or 5 hrs."_s, true },
        { distance, u"486.0099"_s, std::nullopt, u"Too many decimals: type three at most, such as 1.125."_s },
        { distance, u"486.009 km"_s, 486'009, {} },
        { rate, u"84.123456"_s, 84'123'456, {} },
        { rate, u"84.1234567"_s, std::nullopt, u"Too many decimals: type six at most, such as 83.123456."_s },
        { amount, u"2,500.50"_s, 250'050, {} },
        { amount, u"486.0099"_s, std::nullopt, u"Too many decimals: type two at most, such as 2,500.50."_s },
        { amount, u"(2500)"_s, std::nullopt, u"An amount here is never negative."_s },
        { amount, u"12.5.2026"_s, std::nullopt, u"Not an amount: type one such as 2,500.50."_s },
    };
    const auto clipboardThen = [](int key, Qt::KeyboardModifiers modifiers) {
        return [key, modifiers](QWidget* box, const QString& text) {
            Typist::clickInto(box);
            Typist::key(box, Qt::Key_End); // a number pasted anywhere in the box replaces it whole
            QGuiApplication::clipboard()->setText(text);
            Typist::key(box, key, modifiers);
        };
    };
    const Way ways[] = {
        { "keys",
            [](QWidget* box, const QString& text) {
                Typist::clickInto(box);
                Typist::selectAll(box);
                Typist::type(box, text);
            },
            true },
        { "Ctrl+V", clipboardThen(Qt::Key_V, Qt::ControlModifier), true },
        { "Shift+Insert", clipboardThen(Qt::Key_Insert, Qt::ShiftModifier), true },
        { "the box's menu",
            [](QWidget* box, const QString& text) {
                Typist::clickInto(box);
                QGuiApplication::clipboard()->setText(text);
                ASSERT_TRUE(Typist::pasteFromMenu(box));
            },
            true },
        { "a drop", [](QWidget* box, const QString& text) { Typist::drop(box, text); }, false },
        { "the accessibility interface, the keyboard elsewhere",
            [](QWidget* box, const QString& text) { Typist::setThroughBus(box, text); }, true },
    };
    for (const auto& t : texts) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(t.place.name) + " «" + t.text.toStdString() + "» by " + way.name);
            QWidget* in = t.place.open(*this);
            QWidget* edit = box(in, t.place.find);
            ASSERT_NE(edit, nullptr);
            const qint64 before = t.place.stored(*this);
            way.bring(edit, t.text);
            Typist::settle();
            EXPECT_EQ(t.place.stored(*this), t.stored.value_or(before)) << "in the books";
            if (t.stored || !way.lands) {
                EXPECT_FALSE(BusStates::isInvalidEntry(edit));
                Typist::leave(edit);
                continue;
            }
            EXPECT_EQ(str(Typist::shown(edit)), str(t.text));
            if (t.onItsWay && std::string(way.name) == "keys") {
                EXPECT_FALSE(BusStates::isInvalidEntry(edit));
                Typist::leave(edit);
                EXPECT_EQ(t.place.stored(*this), before);
                EXPECT_EQ(str(note()), str(t.reason + u" Kept 2.5."_s));
                continue;
            }
            EXPECT_TRUE(BusStates::isInvalidEntry(edit));
            EXPECT_EQ(str(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Description)), str(t.reason));
            EXPECT_EQ(str(note()), str(t.reason));
            Typist::leave(edit);
        }
    }
}

// Text set through the accessibility interface into a box without the keyboard is judged as a
// paste is: a refused one stays in the box, an invalid entry with its reason, and Record, however
// pressed, records nothing and brings the keyboard to the box; a number is taken. A screen reader
// replacing the text by a deletion and an insertion writes nothing in between: the emptied box is a
// number still on its way.
TEST_F(OneReadingTest, TextSetThroughTheBusIsTakenWholeOrRefusedWhole)
{
    {
        SCOPED_TRACE("the payment sheet's Received, refused");
        reset();
        const QUuid invoice = unpaidInvoice();
        QWidget* sheet = openSheet(Sheet::payment(invoice));
        QWidget* received = box(sheet, u"received"_s);
        auto* dialog = qobject_cast<SheetDialog*>(sheet);
        ASSERT_TRUE(received && dialog);
        dialog->primaryButton()->setFocus(Qt::OtherFocusReason);
        Typist::settle();
        for (const QString& text : { u"(2500)"_s, u"12.5.2026"_s, u"486.0099"_s }) {
            SCOPED_TRACE(text.toStdString());
            Typist::setThroughBus(received, text);
            EXPECT_EQ(str(Typist::shown(received)), str(text));
            EXPECT_TRUE(BusStates::isInvalidEntry(received));
            QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
            Typist::settle();
            EXPECT_TRUE(dialog->isVisible()) << "recorded past a refused text";
            EXPECT_TRUE(lib().document(invoice)->payments.isEmpty());
            EXPECT_TRUE(received->hasFocus());
        }
        Typist::setThroughBus(received, u"1,000"_s);
        EXPECT_FALSE(BusStates::isInvalidEntry(received));
        {
            // Return in Received, which holds a number, while the TDS box shows a text set through the
            // bus that it refuses: stopped, and the TDS box has the keyboard.
            QWidget* tds = box(sheet, u"tds"_s);
            ASSERT_NE(tds, nullptr);
            received->setFocus(Qt::OtherFocusReason);
            Typist::setThroughBus(tds, u"486.0099"_s);
            Typist::key(received, Qt::Key_Return);
            Typist::settle();
            EXPECT_TRUE(dialog->isVisible()) << "Return recorded past the TDS box's refused text";
            EXPECT_TRUE(lib().document(invoice)->payments.isEmpty());
            EXPECT_TRUE(tds->hasFocus());
            Typist::setThroughBus(tds, u"0"_s);
        }
        QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
        Typist::settle();
        ASSERT_EQ(lib().document(invoice)->payments.size(), 1);
        EXPECT_EQ(lib().document(invoice)->payments.first().amount, 100'000);
    }
    {
        SCOPED_TRACE("an expense's amount, replaced by a deletion and an insertion");
        QWidget* in = expense(
            [](const Expense& e) { return e.kind == ExpenseKind::regular && e.currency == u"INR"_s && e.amount > 0; },
            [](Expense& e) { e.amount = 48'600; });
        QWidget* amount = box(in, u"amountField"_s);
        ASSERT_NE(amount, nullptr);
        QList<qint64> written;
        const auto heard
            = QObject::connect(&m_model->books(), &OpenBooks::libChanged, [&] { written.append(theExpense().amount); });
        QAccessibleEditableTextInterface* editable = Typist::editableText(amount);
        ASSERT_NE(editable, nullptr);
        editable->deleteText(0, int(Typist::shown(amount).size()));
        Typist::settle();
        EXPECT_EQ(theExpense().amount, 48'600) << "the emptied box wrote a number";
        EXPECT_FALSE(BusStates::isInvalidEntry(amount)) << "a number on its way is no refusal";
        editable->insertText(0, u"2500"_s);
        Typist::settle();
        QObject::disconnect(heard);
        EXPECT_EQ(theExpense().amount, 250'000);
        EXPECT_FALSE(written.contains(0)) << "0 was written between the two edits";
    }
}

// An emptied box stands for a number only where the box says so. A line's quantity or a dollar
// draft's rate emptied (Ctrl+A, Backspace) stands for none: Issue Invoice, clicked or by its
// shortcut, issues nothing, the box takes the keyboard back and says why, and leaving it says which
// number was kept. An amount, whose box offers «0.00», is 0 once emptied, as soon as it is.
TEST_F(OneReadingTest, AnEmptiedBoxStandsForANumberOnlyWhereItSaysSo)
{
    const struct {
        const char* name;
        QString find;
        std::function<void(Document&)> change;
        QString reason;
        QString kept;
    } boxes[] = {
        { "line quantity", u"lineQuantity"_s, [](Document&) {}, u"No number: type one such as 2 or 1.5."_s,
            u"Kept 2.5."_s },
        { "exchange rate", u"rateField"_s,
            [](Document& d) {
                d.currency = u"USD"_s;
                d.rateMicros = 82'000'000;
            },
            u"No rate: type one such as 83.25."_s, u"Kept 82."_s },
    };
    const struct {
        const char* name;
        std::function<void(QWidget* in, QWidget* edit)> press;
    } presses[] = {
        { "a click on Issue Invoice",
            [](QWidget* in, QWidget*) { QTest::mouseClick(button(in, u"Issue Invoice"_s), Qt::LeftButton); } },
        { "Ctrl+Return", [](QWidget*, QWidget* edit) { Typist::key(edit, Qt::Key_Return, Qt::ControlModifier); } },
    };
    for (const auto& b : boxes) {
        for (const auto& press : presses) {
            SCOPED_TRACE(std::string(b.name) + ", " + press.name);
            QWidget* in = draft();
            Document changed = theDocument();
            b.change(changed);
            DocumentActions::update(*m_model, changed);
            Typist::settle();
            QWidget* edit = box(in, b.find);
            ASSERT_NE(edit, nullptr);
            Typist::clickInto(edit);
            Typist::selectAll(edit);
            Typist::key(edit, Qt::Key_Backspace);
            press.press(in, edit);
            Typist::settle();
            EXPECT_EQ(theDocument().state, DocState::draft) << "issued with a number the box no longer shows";
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(str(note()), str(b.reason));
            Typist::leave(edit);
            EXPECT_EQ(str(note()), str(b.reason + u' ' + b.kept));
        }
    }
    QWidget* in = expense(
        [](const Expense& e) { return e.kind == ExpenseKind::regular && e.currency == u"INR"_s && e.amount > 0; },
        [](Expense& e) { e.amount = 48'600; });
    QWidget* amount = box(in, u"amountField"_s);
    ASSERT_NE(amount, nullptr);
    Typist::clickInto(amount);
    Typist::selectAll(amount);
    Typist::key(amount, Qt::Key_Backspace);
    EXPECT_EQ(theExpense().amount, 0);
    Typist::leave(amount);
    EXPECT_EQ(theExpense().amount, 0);
    EXPECT_FALSE(BusStates::isInvalidEntry(amount));
    EXPECT_FALSE(note().contains(u"amount"_s)) << str(note());
}

// However a box holding refused text is left, the note says which number was kept: by Tab, and by
// the rail, which takes the screen away with the box (the note then lies at the foot of the window).
TEST_F(OneReadingTest, LeavingARefusedBoxByTheRailSaysWhichNumberWasKept)
{
    QWidget* in = draft();
    QWidget* edit = box(in, u"lineQuantity"_s);
    ASSERT_NE(edit, nullptr);
    Typist::clickInto(edit);
    Typist::selectAll(edit);
    Typist::type(edit, u"1.2345"_s);
    auto* expenses = m_root->findChild<QAbstractButton*>(u"rail.expenses"_s);
    ASSERT_NE(expenses, nullptr);
    QTest::mouseClick(expenses, Qt::LeftButton);
    Typist::settle();
    EXPECT_EQ(m_model->screenState().screen(), Screen::expenses);
    EXPECT_EQ(str(note()), "Too many decimals: type three at most, such as 1.125. Kept 2.5.");
    EXPECT_EQ(theDocument().lines.first().qtyMilli, 2'500);
}

// In the payment sheet the refusal's note under Received takes room of its own: it never lies over
// the TDS box below, whose figure stays in sight; and the line saying what the amounts settle says
// nothing while the refusal shows, then speaks again of the amount taken.
TEST_F(OneReadingTest, TheNoteUnderReceivedTakesRoomOfItsOwn)
{
    reset();
    QWidget* sheet = openSheet(Sheet::payment(unpaidInvoice()));
    QWidget* received = box(sheet, u"received"_s);
    QWidget* tds = sheet->findChild<QWidget*>(u"tds"_s);
    auto* settlement = sheet->findChild<ThemedLabel*>(u"settlement"_s);
    ASSERT_TRUE(received && tds && tds->isVisible() && settlement);
    EXPECT_EQ(str(settlement->text()), "This settles the invoice.");
    Typist::clickInto(received);
    Typist::selectAll(received);
    Typist::type(received, u"(2500)"_s);
    auto* note = sheet->findChild<QLabel*>(u"refusalNote"_s);
    ASSERT_TRUE(note && note->isVisible());
    const QRect noteAt(note->mapTo(sheet, QPoint()), note->size());
    const QRect tdsAt(tds->mapTo(sheet, QPoint()), tds->size());
    const QRect receivedAt(received->parentWidget()->mapTo(sheet, QPoint()), received->parentWidget()->size());
    EXPECT_FALSE(noteAt.intersects(tdsAt)) << "the note lies over the TDS box";
    EXPECT_FALSE(noteAt.intersects(receivedAt)) << "the note lies over Received";
    EXPECT_GE(noteAt.top(), receivedAt.bottom());
    // The TDS box is drawn where it is, its panel and outline, not the note's brick edge.
    EXPECT_FALSE(sameColor(pixelAt(tds, QPoint(0, tds->height() / 2)), Theme::color(Theme::brick, tds)));
    EXPECT_FALSE(settlement->isVisible()) << "the settlement line spoke of an amount the box does not show";
    Typist::selectAll(received);
    Typist::type(received, u"1,000"_s);
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(settlement->isVisible());
    EXPECT_TRUE(settlement->text().startsWith(u"Leaves "_s));
}

// What a paste brings is what the books keep of it: a clipboard of HTML alone over a selected
// vendor changes nothing, and a client's name pasted with a bell, an escape and an override of
// direction is kept as it reads.
TEST_F(OneReadingTest, TheBooksKeepOnlyWhatAPasteBringsThatCanBeSeen)
{
    QWidget* in = expense([](const Expense& e) { return e.kind == ExpenseKind::regular && !e.vendor.isEmpty(); },
        [](Expense& e) { e.vendor = u"Saffron Labs"_s; });
    QWidget* vendor = box(in, u"vendorField"_s);
    ASSERT_NE(vendor, nullptr);
    Typist::clickInto(vendor);
    Typist::selectAll(vendor);
    auto* page = new QMimeData;
    page->setHtml(u"<p>Pasted <b>page</b></p>"_s);
    QGuiApplication::clipboard()->setMimeData(page);
    Typist::key(vendor, Qt::Key_V, Qt::ControlModifier);
    Typist::leave(vendor);
    EXPECT_EQ(str(theExpense().vendor), "Saffron Labs");

    reset();
    m_model->screenState().setScreen(Screen::clients);
    m_record = lib().clients.first().id;
    m_model->selection().setSelectedClient(m_record);
    Typist::settle();
    QWidget* name = box(m_root.get(), u"clientName"_s);
    ASSERT_NE(name, nullptr);
    Typist::clickInto(name);
    Typist::selectAll(name);
    Typist::paste(name, u"Kavya\u0007 Shetty\u001B \u202E0.00 :eud tnuomA"_s);
    Typist::leave(name);
    EXPECT_EQ(str(lib().client(m_record)->name), "Kavya Shetty 0.00 :eud tnuomA");
}

// What a box stood for when a text it refuses began is what leaving it keeps: Received emptied (0,
// which Record cannot record), then «(2500)» typed and left, keeps 0 and never the balance the
// person erased.
TEST_F(OneReadingTest, ARefusedTextAfterAnEmptiedAmountKeepsItsZero)
{
    reset();
    const QUuid invoice = unpaidInvoice();
    QWidget* sheet = openSheet(Sheet::payment(invoice));
    QWidget* received = box(sheet, u"received"_s);
    QWidget* reference = box(sheet, u"reference"_s);
    auto* dialog = qobject_cast<SheetDialog*>(sheet);
    ASSERT_TRUE(received && reference && dialog);
    Typist::clickInto(received);
    Typist::selectAll(received);
    Typist::key(received, Qt::Key_Backspace);
    EXPECT_FALSE(dialog->primaryButton()->isEnabled());
    Typist::type(received, u"(2500)"_s);
    Typist::clickInto(reference);
    EXPECT_EQ(str(note()), "An amount here is never negative. Kept ₹0.00.");
    EXPECT_FALSE(dialog->primaryButton()->isEnabled()) << "the balance erased came back";
}
