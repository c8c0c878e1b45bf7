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

#include "Accessibility/BusEdits.h"
#include "Accessibility/BusStates.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/OpenBooks.h"
#include "Books/DocMath.h"
#include "Fields/DayPicker.h"
#include "Fields/FieldFrame.h"
#include "Fields/NumberField.h"
#include "Money/MoneyFormat.h"
#include "Pieces/ThemedLabel.h"
#include "Sheets/SheetDialog.h"

#include <QAccessible>
#include <QLabel>
#include <QMimeData>

#include <functional>
#include <optional>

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

    // An expense in rupees at ₹486.00, open in the editor.
    QWidget* rupeeExpense()
    {
        return expense(
            [](const Expense& e) { return e.kind == ExpenseKind::regular && e.currency == u"INR"_s && e.amount > 0; },
            [](Expense& e) { e.amount = 48'600; });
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

    // The words of a refusal's note that shows; with a box, of the note nearest its bottom left
    // corner, where its note begins (another box left by switching screens may still say what it
    // kept at the foot of the window).
    static QString note(const QWidget* box = nullptr)
    {
        QWidget* window = QApplication::activeWindow();
        const QPoint corner = box ? box->mapTo(window, QPoint(0, box->height())) : QPoint();
        const auto distance = [corner](const QLabel* label) { return (label->pos() - corner).manhattanLength(); };
        const QLabel* nearest = nullptr;
        for (auto* label : window->findChildren<QLabel*>(u"refusalNote"_s)) {
            if (label->isVisible() && (!nearest || distance(label) < distance(nearest)))
                nearest = label;
        }
        return nearest ? nearest->text() : QString();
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
        { quantity, u"5 hours 2"_s, std::nullopt, u"Not a number of hrs: type 5 or 5 hrs."_s },
        { quantity, u"5 5"_s, std::nullopt, u"Not a number: type one such as 2 or 1.5."_s },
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
                EXPECT_EQ(str(note(edit)), str(t.reason + u" Kept 2.5."_s));
                continue;
            }
            EXPECT_TRUE(BusStates::isInvalidEntry(edit));
            EXPECT_EQ(str(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Description)), str(t.reason));
            EXPECT_EQ(str(note(edit)), str(t.reason));
            Typist::leave(edit);
        }
    }
}

// Text set through the accessibility interface into a box without the keyboard is judged as a
// paste is: a refused one stays in the box, an invalid entry with its reason, and Record, however
// pressed, records nothing and brings the keyboard to the box; a number is taken. A screen reader
// replacing the text by a deletion and an insertion makes two edits, each read whole: the emptied
// amount is 0 in between, as keys emptying it make it.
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
        QAccessibleEditableTextInterface* editable = Typist::editableText(amount);
        ASSERT_NE(editable, nullptr);
        editable->deleteText(0, int(Typist::shown(amount).size()));
        Typist::settle();
        EXPECT_EQ(theExpense().amount, 0);
        EXPECT_FALSE(BusStates::isInvalidEntry(amount));
        editable->insertText(0, u"2500"_s);
        Typist::settle();
        EXPECT_EQ(theExpense().amount, 250'000);
    }
}

namespace {

// A number box of the editors and sheets, opened afresh on a number it holds.
struct NumberBox {
    const char* name;
    std::function<QWidget*(OneReadingTest&)> open; // the box, the keyboard elsewhere
    // What the books take of the box: for a sheet's box, what Record records now (none when it
    // records nothing).
    std::function<std::optional<qint64>(OneReadingTest&, QWidget* box)> stored;
    qint64 before;
    QString kept; // the number before, as leaving a refused text names it
};

// An edit through the accessibility interface, and the same edit by keys.
struct BoxEdit {
    const char* name;
    std::function<void(QAccessibleEditableTextInterface*, QWidget* box)> bus;
    std::function<void(QWidget* box)> keys;
};

BoxEdit setTo(const QString& text)
{
    return { "set",
        [text](QAccessibleEditableTextInterface* editable, QWidget* box) {
            editable->replaceText(0, int(Typist::shown(box).size()), text);
        },
        [text](QWidget* box) {
            Typist::clickInto(box);
            Typist::selectAll(box);
            Typist::type(box, text);
        } };
}

} // namespace

// Every edit a screen reader makes in a number box (the whole text set, a text inserted, the whole
// deleted or cut) is read as the keys' same edit is, once they are done: the same number in the
// books, or the same refusal, which the bus is answered with, the box an invalid entry described by
// its reason. An emptied amount is 0; an emptied quantity, distance or rate stands for none.
TEST_F(OneReadingTest, EveryEditThroughTheBusIsReadAsTheKeysReadIt)
{
    using T = OneReadingTest;
    const NumberBox amount { "expense amount", [](T& t) { return box(t.rupeeExpense(), u"amountField"_s); },
        [](T& t, QWidget*) { return std::optional(t.theExpense().amount); }, 48'600, u"₹486.00"_s };
    const NumberBox quantity { "line quantity, in hrs", [](T& t) { return box(t.draft(), u"lineQuantity"_s); },
        [](T& t, QWidget*) { return std::optional(t.theDocument().lines.first().qtyMilli); }, 2'500, u"2.5"_s };
    const NumberBox distance { "trip's distance, in km",
        [](T& t) {
            return box(t.expense([](const Expense& e) { return e.kind == ExpenseKind::mileage; },
                           [](Expense& e) { e.distanceMilli = 12'000; }),
                u"distanceField"_s);
        },
        [](T& t, QWidget*) { return std::optional(t.theExpense().distanceMilli); }, 12'000, u"12"_s };
    const NumberBox rate { "exchange rate",
        [](T& t) {
            return box(t.expense([](const Expense& e) { return e.currency == u"USD"_s && e.rateMicros > 0; },
                           [](Expense& e) { e.rateMicros = 83'500'000; }),
                u"exchangeRateField"_s);
        },
        [](T& t, QWidget*) { return std::optional(t.theExpense().rateMicros); }, 83'500'000, u"83.5"_s };
    const NumberBox tds { "the payment sheet's TDS",
        [](T& t) {
            t.reset();
            t.m_record = t.unpaidInvoice();
            QWidget* sheet = t.openSheet(Sheet::payment(t.m_record));
            Typist::setThroughBus(box(sheet, u"received"_s), u"10,000"_s);
            QWidget* edit = box(sheet, u"tds"_s);
            Typist::clickInto(edit);
            Typist::type(edit, u"900"_s);
            Typist::leave(edit);
            return edit;
        },
        [](T& t, QWidget* edit) {
            QTest::mouseClick(qobject_cast<SheetDialog*>(edit->window())->primaryButton(), Qt::LeftButton);
            Typist::settle();
            const QList<Payment> payments = t.theDocument().payments;
            return payments.isEmpty() ? std::nullopt : std::optional(payments.first().tds);
        },
        90'000, u"₹900.00"_s };

    const BoxEdit insertOne { "insert «1» in front",
        [](QAccessibleEditableTextInterface* editable, QWidget*) { editable->insertText(0, u"1"_s); },
        [](QWidget* box) {
            Typist::clickInto(box);
            Typist::key(box, Qt::Key_Home);
            Typist::type(box, u"1"_s);
        } };
    const BoxEdit deleteAll { "delete the whole",
        [](QAccessibleEditableTextInterface* editable, QWidget* box) {
            editable->deleteText(0, int(Typist::shown(box).size()));
        },
        [](QWidget* box) {
            Typist::clickInto(box);
            Typist::selectAll(box);
            Typist::key(box, Qt::Key_Backspace);
        } };
    const BoxEdit cutAll { "cut the whole",
        [](QAccessibleEditableTextInterface* editable, QWidget* box) {
            editable->deleteText(0, int(Typist::shown(box).size()));
        },
        [](QWidget* box) {
            Typist::clickInto(box);
            Typist::selectAll(box);
            Typist::key(box, Qt::Key_X, Qt::ControlModifier);
        } };
    const QString threeDecimals = u"Too many decimals: type three at most, such as 1.125."_s;
    const QString twoDecimals = u"Too many decimals: type two at most, such as 2,500.50."_s;
    const QString noNumber = u"No number: type one such as 2 or 1.5."_s;
    const QString noRate = u"No rate: type one such as 83.25."_s;
    const struct {
        const NumberBox& box;
        BoxEdit edit;
        std::optional<qint64> stored; // absent: refused for `reason`
        QString reason;
    } cases[] = {
        { amount, setTo(u"2,500.50"_s), 250'050, {} },
        { amount, insertOne, 148'600, {} },
        { amount, deleteAll, 0, {} },
        { amount, cutAll, 0, {} },
        { amount, setTo(u"486.0099"_s), std::nullopt, twoDecimals },
        { quantity, setTo(u"3 hrs"_s), 3'000, {} },
        { quantity, insertOne, 12'500, {} },
        { quantity, deleteAll, std::nullopt, noNumber },
        { quantity, cutAll, std::nullopt, noNumber },
        { quantity, setTo(u"1.2345"_s), std::nullopt, threeDecimals },
        { distance, setTo(u"486.009 km"_s), 486'009, {} },
        { distance, insertOne, 112'000, {} },
        { distance, deleteAll, std::nullopt, noNumber },
        { distance, setTo(u"486.0099"_s), std::nullopt, threeDecimals },
        { rate, setTo(u"84.123456"_s), 84'123'456, {} },
        { rate, insertOne, 183'500'000, {} },
        { rate, cutAll, std::nullopt, noRate },
        { rate, setTo(u"84.1234567"_s), std::nullopt, u"Too many decimals: type six at most, such as 83.123456."_s },
        { tds, setTo(u"500"_s), 50'000, {} },
        { tds, insertOne, 190'000, {} },
        { tds, deleteAll, 0, {} },
        { tds, setTo(u"486.0099"_s), std::nullopt, twoDecimals },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box.name) + ", " + c.edit.name);
        {
            SCOPED_TRACE("through the bus");
            QWidget* edit = c.box.open(*this);
            ASSERT_NE(edit, nullptr);
            ASSERT_FALSE(edit->hasFocus());
            c.edit.bus(Typist::editableText(edit), edit);
            Typist::settle();
            EXPECT_EQ(BusEdits::isRefused(edit), !c.stored) << "answered wrongly";
            EXPECT_EQ(BusStates::isInvalidEntry(edit), !c.stored);
            if (!c.stored) {
                EXPECT_EQ(
                    str(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Description)), str(c.reason));
            }
            // A refused text stops Record, as it stops every press.
            const std::optional<qint64> none = &c.box == &tds ? std::nullopt : std::optional(c.box.before);
            EXPECT_EQ(c.box.stored(*this, edit), c.stored ? c.stored : none) << "in the books";
        }
        {
            SCOPED_TRACE("by keys");
            QWidget* edit = c.box.open(*this);
            c.edit.keys(edit);
            Typist::leave(edit);
            if (!c.stored) {
                EXPECT_EQ(str(note(edit)), str(c.reason + u" Kept "_s + c.box.kept + u'.'));
            }
            EXPECT_EQ(c.box.stored(*this, edit), c.stored.value_or(c.box.before)) << "in the books";
        }
    }
}

// A text refused through the bus after a number set through it keeps that number, the keyboard in
// the box or elsewhere: leaving the box says so, and Record records it.
TEST_F(OneReadingTest, ATextRefusedAfterANumberSetThroughTheBusKeepsThatNumber)
{
    for (const bool inTheBox : { true, false }) {
        SCOPED_TRACE(inTheBox ? "the keyboard in TDS" : "the keyboard elsewhere");
        reset();
        m_record = unpaidInvoice();
        auto* sheet = qobject_cast<SheetDialog*>(openSheet(Sheet::payment(m_record)));
        ASSERT_NE(sheet, nullptr);
        QWidget* tds = box(sheet, u"tds"_s);
        QWidget* reference = box(sheet, u"reference"_s);
        Typist::setThroughBus(box(sheet, u"received"_s), u"10,000"_s);
        (inTheBox ? tds : reference)->setFocus(Qt::OtherFocusReason);
        Typist::settle();
        Typist::setThroughBus(tds, u"900"_s);
        EXPECT_FALSE(BusEdits::isRefused(tds));
        Typist::editableText(tds)->insertText(0, u"486.0099"_s);
        Typist::settle();
        EXPECT_TRUE(BusEdits::isRefused(tds));
        if (!inTheBox)
            tds->setFocus(Qt::TabFocusReason);
        Typist::leave(tds);
        EXPECT_TRUE(note(tds).endsWith(u". Kept ₹900.00."_s)) << str(note(tds));
        QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
        Typist::settle();
        const QList<Payment> payments = theDocument().payments;
        ASSERT_EQ(payments.size(), 1);
        EXPECT_EQ(payments.first().amount, 1'000'000);
        EXPECT_EQ(payments.first().tds, 90'000);
    }
}

// A text a screen reader set that the box refuses, while the keyboard is elsewhere, is left however
// the box is: by the keyboard coming and going, or by the box going from the screen (with its
// screen, or its editor as another record opens). Each way says which number the box kept, as
// leaving refused keys does. A date's refused text belongs to its expense in the same way: the
// screen gone, it says which day it kept, and the expense shown again shows the day the books hold.
TEST_F(OneReadingTest, ARefusedTextFromTheBusIsLeftSayingWhichNumberWasKept)
{
    const auto toInvoices = [&](QWidget*) {
        m_model->screenState().setScreen(Screen::invoices);
        Typist::settle();
    };
    const struct {
        const char* name;
        QString control; // whose text the screen reader sets
        QString refused;
        QString kept; // the words before the value kept
        std::function<void(QWidget* control)> leave;
    } ways[] = {
        { "Tab into the box and out", u"amountField"_s, u"(2500)"_s, u"An amount here is never negative."_s,
            [](QWidget* amount) {
                amount->setFocus(Qt::TabFocusReason);
                Typist::leave(amount);
            } },
        { "gone from the screen", u"amountField"_s, u"12.5.2026"_s, u"Not an amount: type one such as 2,500.50."_s,
            toInvoices },
        { "a date, gone from the screen", u"dayPicker"_s, u"29/2/2027"_s, u"There is no such day: 29/2/2027."_s,
            toInvoices },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QWidget* editor = rupeeExpense();
        const Day day = theExpense().date;
        const bool date = way.control == u"dayPicker"_s;
        // The date of the editor on the screen (a spare one may wait, hidden).
        QWidget* control = date ? nullptr : box(editor, way.control);
        for (DayPicker* picker : editor->findChildren<DayPicker*>(way.control))
            control = date && picker->isVisible() ? picker : control;
        ASSERT_NE(control, nullptr);
        // The keyboard elsewhere, in the vendor's box.
        Typist::clickInto(box(editor, u"vendorField"_s));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(face && face->editableTextInterface() && face->textInterface());
        face->editableTextInterface()->replaceText(0, face->textInterface()->characterCount(), way.refused);
        Typist::settle();
        ASSERT_TRUE(BusStates::isInvalidEntry(control));
        way.leave(control);
        const QString kept = date ? day.formatted(u"d MMM yyyy") : u"₹486.00"_s;
        EXPECT_EQ(str(note(control)), str(way.kept + u" Kept "_s + kept + u"."_s));
        EXPECT_EQ(lib().expense(m_record)->amount, 48'600);
        EXPECT_EQ(lib().expense(m_record)->date, day);
        // The expense shown again shows what the books hold, and refuses nothing.
        m_model->screenState().setScreen(Screen::expenses);
        Typist::settle();
        ASSERT_TRUE(control->isVisible());
        EXPECT_EQ(str(face->textInterface()->text(0, face->textInterface()->characterCount())),
            str(date ? kept : u"486.00"_s));
        EXPECT_FALSE(BusStates::isInvalidEntry(control));
    }
}

// Escape in a number box of an editor puts back the number it had when the person came to it, in
// the books too, and says which it kept, as leaving a refused text does; with nothing more to put
// back, Escape changes nothing. In a sheet, Escape closes the sheet, what was typed in it unrecorded.
TEST_F(OneReadingTest, EscapePutsBackTheNumberTheBoxHadAndSaysSo)
{
    using T = OneReadingTest;
    const struct {
        const char* name;
        std::function<QWidget*(T&)> open;
        QString typed;
        QString shown; // after Escape
        QString kept;
        std::function<qint64(const T&)> stored;
        qint64 before;
    } cases[] = {
        { "expense amount, a number written as typed", [](T& t) { return box(t.rupeeExpense(), u"amountField"_s); },
            u"2500"_s, u"486.00"_s, u"Kept ₹486.00."_s, [](const T& t) { return t.theExpense().amount; }, 48'600 },
        { "line quantity, a text refused", [](T& t) { return box(t.draft(), u"lineQuantity"_s); }, u"1.2345"_s,
            u"2.5"_s, u"Kept 2.5."_s, [](const T& t) { return t.theDocument().lines.first().qtyMilli; }, 2'500 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* edit = c.open(*this);
        ASSERT_NE(edit, nullptr);
        Typist::clickInto(edit);
        Typist::selectAll(edit);
        Typist::type(edit, c.typed);
        Typist::key(edit, Qt::Key_Escape);
        EXPECT_EQ(str(Typist::shown(edit)), str(c.shown));
        EXPECT_FALSE(BusStates::isInvalidEntry(edit));
        EXPECT_EQ(str(note(edit)), str(c.kept));
        EXPECT_EQ(c.stored(*this), c.before) << "in the books";
        EXPECT_TRUE(edit->hasFocus());
        Typist::key(edit, Qt::Key_Escape);
        EXPECT_EQ(str(Typist::shown(edit)), str(c.shown));
        EXPECT_EQ(c.stored(*this), c.before) << "in the books";
    }
    reset();
    m_record = unpaidInvoice();
    const QPointer<QWidget> sheet = openSheet(Sheet::payment(m_record));
    QWidget* tds = box(sheet, u"tds"_s);
    ASSERT_NE(tds, nullptr);
    Typist::clickInto(tds);
    Typist::type(tds, u"900"_s);
    Typist::key(tds, Qt::Key_Escape);
    EXPECT_FALSE(sheet && sheet->isVisible()) << "Escape in the payment sheet's TDS left the sheet open";
    EXPECT_TRUE(theDocument().payments.isEmpty());
    // The date field follows the same rule: a day stepped to in a sheet is not put back by Escape,
    // which closes the sheet.
    const QPointer<QWidget> again = openSheet(Sheet::payment(m_record));
    QWidget* date = box(again, u"date"_s);
    ASSERT_NE(date, nullptr);
    Typist::clickInto(date);
    Typist::key(date, Qt::Key_Up);
    Typist::key(date, Qt::Key_Escape);
    EXPECT_FALSE(again && again->isVisible()) << "Escape in the payment sheet's date left the sheet open";
    EXPECT_TRUE(theDocument().payments.isEmpty());
}

// Two boxes of one row that both refuse their text each have their note, readable, lying over no
// other note and no box, in room the row makes for them under its boxes; the room goes with the
// last note.
TEST_F(OneReadingTest, TheNotesOfTwoBoxesInARowLieApartInRoomThatGoesWithThem)
{
    QWidget* in = draft();
    QWidget* quantity = box(in, u"lineQuantity"_s);
    QWidget* price = box(in, u"linePrice"_s);
    ASSERT_TRUE(quantity && price);
    QWidget* row = quantity;
    while (row && row->objectName() != u"lineRow"_s)
        row = row->parentWidget();
    ASSERT_NE(row, nullptr);
    QWidget* window = row->window();
    const int height = row->height();
    const auto rectOf = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint()), w->size()); };
    Typist::setThroughBus(quantity, u"1.2345"_s);
    Typist::setThroughBus(price, u"486.0099"_s);
    Typist::settle();
    QList<QLabel*> notes;
    for (auto* label : window->findChildren<QLabel*>(u"refusalNote"_s)) {
        if (label->isVisible())
            notes.append(label);
    }
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(str(note(quantity)), "Too many decimals: type three at most, such as 1.125.");
    EXPECT_EQ(str(note(price)), "Too many decimals: type two at most, such as 2,500.50.");
    EXPECT_FALSE(rectOf(notes.at(0)).intersects(rectOf(notes.at(1)))) << "one note lies over the other";
    for (QLabel* label : notes) {
        SCOPED_TRACE(str(label->text()));
        EXPECT_GE(label->y(), rectOf(quantity).bottom()) << "a note lies over its row's boxes";
        EXPECT_LE(rectOf(label).bottom(), rectOf(row).bottom()) << "a note lies outside its row's room";
        for (auto* field : window->findChildren<FieldFrame*>()) {
            if (field->isVisible()) {
                EXPECT_FALSE(rectOf(label).intersects(rectOf(field))) << field->objectName().toStdString();
            }
        }
    }
    Typist::setThroughBus(quantity, u"3"_s);
    Typist::setThroughBus(price, u"500"_s);
    Typist::settle();
    EXPECT_EQ(str(note()), "");
    EXPECT_EQ(row->height(), height) << "the room of the notes stayed";
    EXPECT_EQ(theDocument().lines.first().qtyMilli, 3'000);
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
