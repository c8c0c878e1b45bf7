#include "Accessibility/BridgeStandIn.h"
#include "Accessibility/BusEdits.h"
#include "Accessibility/BusStates.h"
#include "Fields/MoneyField.h"
#include "Fields/QuantityField.h"
#include "Fields/RateField.h"
#include "Fields/TextBox.h"
#include "Theme/Typo.h"
#include "Vorra/VorraApp/WaysIn/ScreenReader.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window with the field under test and a second box to move the focus to.
template <typename Field>
struct Editing {
    TestWindow window;
    Field* field;
    QLineEdit* elsewhere;

    explicit Editing(Field* f)
        : field(window.add(f))
        , elsewhere(window.add(new QLineEdit))
    {
        window.open();
        leave();
    }
    QLineEdit* box() const { return field->lineEdit(); }
    void focus() const
    {
        box()->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(field->isEditing());
    }
    // Key by key; a character beyond ASCII (a true minus) as the text of a key of its own.
    void type(const QString& text) const
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClicks(box(), QString(c));
            else
                QTest::sendKeyEvent(QTest::Click, box(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Replaces the whole text in one edit, as a paste does.
    void replace(const QString& text) const
    {
        box()->selectAll();
        box()->insert(text);
    }
    void leave() const
    {
        elsewhere->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(field->isEditing());
    }
};

// A quantity counted in a unit, and an exchange rate of a foreign currency into rupees.
QuantityField* quantityCountedIn(const QString& unit)
{
    auto* field = new QuantityField;
    field->setUnit(unit);
    return field;
}

RateField* rateInRupees()
{
    auto* field = new RateField;
    field->setHomeCurrency(u"INR"_s);
    return field;
}

} // namespace

TEST(MoneyField, EditsWriteAsTypedAndTidyOnlyWhenLeaving)
{
    const struct {
        QString currency;
        MoneyField::Options options;
        qint64 start;
        QString typed;
        qint64 whileTyping; // the value right after typing
        QString afterLeaving; // the text once the box loses the focus
    } cases[] = {
        { u"INR"_s, {}, 0, u"0"_s, 0, u""_s },
        { u"INR"_s, {}, 0, u"1234.5"_s, 123450, u"1,234.50"_s },
        { u"INR"_s, {}, 777, u"   "_s, 0, u""_s },
        { u"INR"_s, {}, 777, u""_s, 0, u""_s },
        { u"INR"_s, {}, 777, u"abc"_s, 777, u"7.77"_s },
        { u"INR"_s, {}, 777, u"-50"_s, 777, u"7.77"_s },
        { u"INR"_s, MoneyField::Option::allowNegative, 0, u"-50"_s, -5000, u"−50.00"_s },
        { u"INR"_s, {}, 777, u"(1,23,456.78)"_s, 777, u"7.77"_s },
        { u"INR"_s, {}, 0, u"Rs. 2,500.00"_s, 250000, u"2,500.00"_s },
        { u"INR"_s, {}, 0, u"Rs.2,500"_s, 250000, u"2,500.00"_s },
        { u"JPY"_s, {}, 0, u"1500"_s, 1500, u"1,500"_s },
        { u"INR"_s, {}, 0, u"-92233720368547758.08"_s, 0, u""_s },
    };
    for (const auto& c : cases) {
        Editing e(new MoneyField(c.currency, u"0.00"_s, c.options));
        e.field->setValue(c.start);
        e.focus();
        QSignalSpy writes(e.field, &MoneyField::valueEdited);
        e.replace(c.typed);
        EXPECT_EQ(e.field->value(), c.whileTyping) << qPrintable(c.typed);
        // What the user typed is never rewritten under the caret.
        EXPECT_EQ(e.box()->text(), c.typed);
        if (c.whileTyping != c.start) {
            EXPECT_EQ(writes.isEmpty() ? -1 : writes.last().first().toLongLong(), c.whileTyping) << qPrintable(c.typed);
        }
        e.leave();
        EXPECT_EQ(e.box()->text(), c.afterLeaving) << qPrintable(c.typed);
    }
}

TEST(MoneyField, ZeroShowsThePromptAndAnotherNumberShowsAtOnceButAnEchoChangesNothing)
{
    Editing e(new MoneyField(u"INR"_s, u"Amount"_s));
    EXPECT_EQ(e.box()->text(), u""_s);
    EXPECT_EQ(e.box()->placeholderText(), u"Amount"_s);
    e.field->setValue(12345678);
    EXPECT_EQ(e.box()->text(), u"1,23,456.78"_s);

    e.focus();
    e.replace(u"99"_s);
    // The screen hands back what was typed, and its currency again: the typed text stays.
    e.field->setValue(9900);
    e.field->setCurrency(u"INR"_s);
    EXPECT_EQ(e.box()->text(), u"99"_s);
    // A button sets another amount while the box has the focus: the box shows what is recorded.
    e.field->setValue(5000);
    EXPECT_EQ(e.box()->text(), u"50.00"_s);
    EXPECT_TRUE(e.field->isEditing());
    // The box, which the screen reader lands on, says the amount in full.
    EXPECT_EQ(e.box()->accessibleDescription(), u"₹50.00"_s);
    e.field->setValue(0);
    EXPECT_EQ(e.box()->accessibleDescription(), u"₹0.00"_s);
}

TEST(MoneyField, ReturnAndACurrencyChangeTidyTheTextWhileEditing)
{
    Editing e(new MoneyField(u"INR"_s, u"0.00"_s));
    e.focus();
    e.type(u"Rs.50"_s);
    QTest::keyClick(e.box(), Qt::Key_Return);
    EXPECT_EQ(e.box()->text(), u"50.00"_s);
    EXPECT_EQ(e.field->value(), 5000);

    e.field->setValue(123456);
    e.field->setCurrency(u"JPY"_s);
    EXPECT_EQ(e.box()->text(), u"123,456"_s);
    EXPECT_EQ(e.field->value(), 123456);
    EXPECT_TRUE(e.field->isEditing());
}

// Where no negative amount is allowed, one typed or pasted in any form is refused: the amount that
// stood before the edit stays (an amount passed on the way, as the 450 of «450-», too), the outline
// is brick while the text stands, and leaving the box shows the amount kept.
TEST(MoneyField, ANegativeAmountWhereNoneIsAllowedIsRefused)
{
    const QString negatives[]
        = { u"-450"_s, u"(450.00)"_s, u"450-"_s, u"450 Dr"_s, u"\u2212450"_s, u"Rs. -450"_s, u"-Rs.450"_s };
    for (const QString& typed : negatives) {
        for (const bool pasted : { false, true }) {
            SCOPED_TRACE((typed + (pasted ? u" pasted"_s : u" typed"_s)).toStdString());
            Editing e(new MoneyField(u"INR"_s, u"0.00"_s));
            const auto border = [&] { return pixelAt(e.field, QPoint(0, e.field->height() / 2)); };
            e.field->setValue(12345);
            e.focus();
            QSignalSpy writes(e.field, &MoneyField::valueEdited);
            e.box()->selectAll();
            if (pasted)
                e.replace(typed);
            else
                e.type(typed);
            EXPECT_EQ(e.field->value(), 12345);
            EXPECT_EQ(e.box()->text(), typed);
            for (const QList<QVariant>& write : writes)
                EXPECT_GE(write.first().toLongLong(), 0);
            EXPECT_COLOR(border(), Theme::color(Theme::brick, e.field));
            e.leave();
            EXPECT_EQ(e.box()->text(), u"123.45"_s);
            EXPECT_FALSE(sameColor(border(), Theme::color(Theme::brick, e.field)));
        }
    }
}

TEST(QuantityField, WritesReadableQuantitiesOnly)
{
    Editing e(new QuantityField);
    EXPECT_EQ(e.box()->text(), u"0"_s);
    e.field->setValue(1500);
    EXPECT_EQ(e.box()->text(), u"1.5"_s);
    e.focus();
    e.replace(u""_s);
    EXPECT_EQ(e.box()->placeholderText(), u"1"_s);
    EXPECT_EQ(e.field->value(), 1500);
    e.type(u"-1"_s);
    EXPECT_EQ(e.field->value(), 1500);
    e.leave();
    EXPECT_EQ(e.box()->text(), u"1.5"_s);
    e.focus();
    e.replace(u"2.000"_s);
    EXPECT_EQ(e.field->value(), 2000);
    QTest::keyClick(e.box(), Qt::Key_Return);
    EXPECT_EQ(e.box()->text(), u"2.000"_s);
    e.leave();
    EXPECT_EQ(e.box()->text(), u"2"_s);
}

TEST(RateField, KeepsTheTextAsTypedAndWarnsWhileThereIsNoRate)
{
    Editing e(new RateField);
    const auto border = [&] { return pixelAt(e.field, QPoint(0, e.field->height() / 2)); };
    const QColor brick = Theme::color(Theme::brick, Theme::Appearance::light);
    const QColor coin = Theme::color(Theme::coin, Theme::Appearance::light);
    EXPECT_EQ(e.box()->text(), u""_s);
    EXPECT_EQ(e.box()->placeholderText(), u"rate"_s);
    EXPECT_EQ(e.field->accessibleName(), u"Exchange rate"_s);
    EXPECT_COLOR(border(), brick);

    e.focus();
    e.type(u"0"_s);
    EXPECT_EQ(e.field->value(), 0);
    EXPECT_COLOR(border(), brick);
    e.replace(u"83.50"_s);
    EXPECT_EQ(e.field->value(), 83'500'000);
    EXPECT_COLOR(border(), coin);
    e.leave();
    EXPECT_EQ(e.box()->text(), u"83.50"_s);
    EXPECT_FALSE(sameColor(border(), brick));
    EXPECT_FALSE(sameColor(border(), coin));
    // A new rate from outside shows in its own form.
    e.field->setValue(1'000'000);
    EXPECT_EQ(e.box()->text(), u"1"_s);
}

// Backspaced to nothing, or typed over with text that is no rate, the field holds the rate from
// before the edit (never the 8 passed on the way), and the box shows it once it is left. Until then
// the outline warns.
TEST(RateField, TextThatIsNoRateGivesWayToTheRateInUseOnLeaving)
{
    const QColor brick = Theme::color(Theme::brick, Theme::Appearance::light);
    const struct {
        QString typedOver;
        qint64 used;
        QString shown;
    } cases[] = { { QString(), 84'120'000, u"84.12"_s }, { u"0"_s, 84'120'000, u"84.12"_s },
        { u"abc"_s, 84'120'000, u"84.12"_s } };
    for (const auto& [typedOver, used, shown] : cases) {
        Editing e(new RateField);
        const auto border = [&] { return pixelAt(e.field, QPoint(0, e.field->height() / 2)); };
        e.field->setValue(84'120'000);
        e.focus();
        QTest::keyClick(e.box(), Qt::Key_End);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(e.box(), Qt::Key_Backspace);
        EXPECT_EQ(e.box()->text(), u""_s);
        e.type(typedOver);
        EXPECT_EQ(e.field->value(), used) << qPrintable(typedOver);
        EXPECT_COLOR(border(), brick);
        e.leave();
        EXPECT_EQ(e.box()->text(), shown) << qPrintable(typedOver);
        EXPECT_FALSE(sameColor(border(), brick));
    }
}

// Text that is not one plain rate (optionally with the home currency's code) would read as another
// rate: typed or pasted, the rate before the edit stays (a rate passed on the way, as the 1 of «1
// USD», too), the outline warns while the text stands, and leaving shows the rate in use.
TEST(RateField, TextThatReadsAsAnotherRateIsNotUsed)
{
    const struct {
        QString typed;
        std::optional<qint64> used; // absent: the rate stays as it was
    } cases[] = {
        { u"84,12"_s, std::nullopt },
        { u"1 USD = 83.5 INR"_s, std::nullopt },
        { u"83.5 USD"_s, std::nullopt },
        { u"8 4"_s, std::nullopt },
        { u"84.12 INR"_s, 84'120'000 },
        { u"84.12inr"_s, 84'120'000 },
        { u"1,234.5"_s, 1'234'500'000 },
    };
    for (const auto& c : cases) {
        for (const bool pasted : { false, true }) {
            SCOPED_TRACE((c.typed + (pasted ? u" pasted"_s : u" typed"_s)).toStdString());
            Editing e(new RateField);
            const auto border = [&] { return pixelAt(e.field, QPoint(0, e.field->height() / 2)); };
            const QColor brick = Theme::color(Theme::brick, e.field);
            e.field->setHomeCurrency(u"INR"_s);
            e.field->setValue(83'500'000);
            e.focus();
            e.box()->selectAll();
            if (pasted)
                e.replace(c.typed);
            else
                e.type(c.typed);
            EXPECT_EQ(e.field->value(), c.used.value_or(83'500'000));
            EXPECT_EQ(sameColor(border(), brick), !c.used);
            e.leave();
            EXPECT_EQ(e.box()->text(), c.used ? c.typed : u"83.5"_s);
            EXPECT_FALSE(sameColor(border(), brick));
        }
    }
}

// A click that gives any number field the keyboard selects its text, so typing replaces the
// number; a second click puts the caret where it lands.
TEST(NumberFields, AClickIntoTheFieldSelectsItsTextAndASecondPlacesTheCaret)
{
    const struct {
        std::function<NumberField*()> make;
        qint64 start;
        QString typed;
        qint64 stored;
    } cases[] = {
        { [] { return new QuantityField; }, 1000, u"3"_s, 3000 },
        { [] { return new MoneyField(u"INR"_s, u"0.00"_s); }, 1000, u"12"_s, 1200 },
        { [] { return new MoneyField(u"INR"_s, u"0.00"_s, MoneyField::Option::large); }, 1000, u"12"_s, 1200 },
        { [] { return new RateField; }, 84'120'000, u"83.5"_s, 83'500'000 },
    };
    for (const auto& c : cases) {
        Editing e(c.make());
        e.field->setValue(c.start);
        const QString shown = e.box()->text();
        const QPoint middle(e.box()->width() / 2, e.box()->height() / 2);
        QTest::mouseClick(e.box(), Qt::LeftButton, {}, middle);
        EXPECT_TRUE(e.field->isEditing());
        EXPECT_EQ(e.box()->selectedText(), shown);
        e.type(c.typed);
        EXPECT_EQ(e.field->value(), c.stored) << qPrintable(shown);

        const QPoint first(4, middle.y());
        QTest::mouseClick(e.box(), Qt::LeftButton, {}, first);
        EXPECT_FALSE(e.box()->hasSelectedText()) << qPrintable(shown);
        EXPECT_EQ(e.box()->cursorPosition(), e.box()->cursorPositionAt(first)) << qPrintable(shown);
    }
}

// A window that opens with the keyboard in the field has its whole number selected, so that the
// first keys or the first click replace it; the window coming back to the front, or a menu closing
// over the box, gives back the caret the person left.
TEST(NumberFields, AWindowOpeningOnTheFieldSelectsItsNumberOnlyAsItOpens)
{
    TestWindow window;
    auto* field = window.add(new MoneyField(u"INR"_s, u"0.00"_s));
    window.add(new QLineEdit);
    field->setValue(952250);
    window.open();
    QLineEdit* box = field->lineEdit();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), u"9,522.50"_s);
    QTest::keyClicks(box, u"5000"_s);
    EXPECT_EQ(field->value(), 500000);

    // The caret stays where it was when the window comes back, and after a menu.
    TestWindow other;
    other.open();
    ASSERT_FALSE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Left);
    const int caret = box->cursorPosition();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, kPatientMs));
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), caret);
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QFocusEvent in(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(box, &out);
    QApplication::sendEvent(box, &in);
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), caret);
}

// The first click into a field that a window opened on, its number still selected, keeps the whole
// number selected, as a click that brings the keyboard does; the next places the caret.
TEST(NumberFields, TheFirstClickIntoAFieldAWindowOpenedOnSelectsItsNumber)
{
    TestWindow window;
    auto* field = window.add(new MoneyField(u"INR"_s, u"0.00"_s));
    field->setValue(952250);
    window.open();
    QLineEdit* box = field->lineEdit();
    ASSERT_TRUE(box->hasFocus());
    const QPoint first(4, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, first);
    EXPECT_EQ(box->selectedText(), u"9,522.50"_s);
    QTest::keyClicks(box, u"2500"_s);
    EXPECT_EQ(field->value(), 250000);
    QTest::mouseClick(box, Qt::LeftButton, {}, first);
    EXPECT_FALSE(box->hasSelectedText());
}

// A figure wider than its box is drawn whole in smaller type while no one edits it, in the large
// amount of an expense's title and in a small box aligned to the right alike, never below the
// smallest size a figure is drawn in: the boxes the program gives amounts are wide enough for the
// largest they take at that size, and one narrower than that shows the figure's start and an
// ellipsis rather than digits too small to read. Edited, it is the box's own type again, scrolled
// to the caret as every box is.
TEST(NumberFields, AFigureIsDrawnWholeAndNeverTooSmallToRead)
{
    const struct {
        MoneyField::Options options;
        int width;
        bool whole;
    } cases[] = {
        { MoneyField::Option::large, 220, true }, // the expense's amount
        { {}, MoneyField::narrowest, true }, // a line's price, an expense's tax
        { {}, 90, false }, { {}, 60, false }, { {}, 20, false }, // no room for as much as an ellipsis
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Editing editing(new MoneyField(u"INR"_s, u"0.00"_s, c.options));
        editing.field->setFixedWidth(c.width);
        editing.field->setValue(MoneyField::largest);
        QApplication::processEvents();
        auto* box = qobject_cast<TextBox*>(editing.box());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), u"99,99,99,99,999.99"_s);
        EXPECT_LT(box->shownFont().pixelSize(), box->font().pixelSize());
        EXPECT_GE(box->shownFont().pixelSize(), Theme::smallestFigure);
        EXPECT_LE(QFontMetrics(box->shownFont()).horizontalAdvance(box->shownText()), box->contentsRect().width());
        if (c.whole) {
            EXPECT_EQ(box->shownText(), box->text());
        } else {
            const QString shown = box->shownText();
            EXPECT_TRUE(shown.isEmpty() || (shown.endsWith(u'\u2026') && box->text().startsWith(shown.chopped(1))))
                << qPrintable(shown);
        }
        if (!c.whole)
            continue;

        editing.focus();
        EXPECT_EQ(box->shownFont(), box->font());
        EXPECT_EQ(box->shownText(), box->text());
        editing.leave();
        editing.field->setValue(12'345); // ₹123.45 fits
        EXPECT_EQ(box->shownFont(), box->font());
        EXPECT_EQ(box->shownText(), box->text());
    }
}

// Every number field reads one number written in one way: text that is a number out of other numbers
// is refused (the number from before the edit stays, the outline is brick while the text stands),
// while a number still being typed never shows brick on its way.
TEST(NumberFields, TextThatIsNotOneNumberIsRefusedAndOneOnItsWayIsNot)
{
    const auto money = [] { return new MoneyField(u"INR"_s, u"0.00"_s); };
    const auto quantity = [] { return new QuantityField; };
    const auto quantityIn = [](const QString& unit) { return [unit] { return quantityCountedIn(unit); }; };
    const auto rate = [] { return rateInRupees(); };
    const struct {
        std::function<NumberField*()> make;
        QString typed;
        std::optional<qint64> stored; // absent: refused, the number before the edit stays
    } cases[] = {
        { money, u"2,50,000"_s, 25'000'000 },
        { money, u"12,34,56,789.50"_s, 12'345'678'950 },
        { money, u"Rs.2500"_s, 250'000 },
        { money, u"12.5.2026"_s, std::nullopt },
        { money, u"1.2.3"_s, std::nullopt },
        { money, u"3 2,500"_s, std::nullopt },
        { money, u"2 500.50 000"_s, std::nullopt },
        { money, u"2e3"_s, std::nullopt },
        { money, u"(2500)"_s, std::nullopt },
        { money, u"486.0099"_s, std::nullopt }, // more decimals than the rupee has
        { money, u"0.005"_s, std::nullopt },
        { money, u"99,99,99,99,999.99"_s, MoneyField::largest }, // the largest an amount box takes
        { money, u"1,00,00,00,00,000"_s, std::nullopt },
        { quantity, u"1,00,000"_s, 100'000'000 },
        { quantityIn(u"km"_s), u"12.5 km"_s, 12'500 },
        { quantityIn(u"hrs"_s), u"2 HRS"_s, 2'000 },
        { quantity, u"12.5 km"_s, std::nullopt }, // a word after the number that is not its unit
        { quantityIn(u"nos"_s), u"5k"_s, std::nullopt },
        { quantityIn(u"nos"_s), u"12 lakh"_s, std::nullopt },
        { quantityIn(u"nos"_s), u"2,500 INR"_s, std::nullopt },
        { quantityIn(u"hr"_s), u"5 hrs"_s, std::nullopt },
        { quantity, u"1.2.3"_s, std::nullopt },
        { quantity, u"12.5.2026"_s, std::nullopt },
        { quantity, u"3 2,500"_s, std::nullopt },
        { quantity, u"2e3"_s, std::nullopt },
        { quantity, u"9999999.999"_s, QuantityField::largest },
        { quantity, u"10000000"_s, std::nullopt },
        { rate, u"84.12"_s, 84'120'000 }, // a rate box warns of any text that is no rate yet
        { rate, u"2e3"_s, std::nullopt },
        { rate, u"83.5.1"_s, std::nullopt },
        { rate, u"999999.999999"_s, RateField::largest },
        { rate, u"1000000"_s, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Editing e(c.make());
        const auto brick = [&] {
            return sameColor(pixelAt(e.field, QPoint(0, e.field->height() / 2)), Theme::color(Theme::brick, e.field));
        };
        e.field->setValue(7'000);
        e.focus();
        e.box()->selectAll();
        QStringList brickOnTheWay;
        for (const QChar key : c.typed) {
            e.type(QString(key));
            if (brick() && e.box()->text() != c.typed)
                brickOnTheWay.append(e.box()->text());
        }
        EXPECT_EQ(e.field->value(), c.stored.value_or(7'000));
        EXPECT_EQ(brick(), !c.stored);
        if (c.stored) {
            EXPECT_EQ(str(brickOnTheWay.join(u" | "_s)), "");
        }
        e.leave();
        EXPECT_FALSE(brick());
        EXPECT_EQ(e.field->value(), c.stored.value_or(7'000));
    }
}

// A number followed by what is no part of a number and is not the unit is refused for its unit,
// which the reason names, whatever signs the unit is written in; what a number is written with
// after it (a second number, more points) is no unit, and the reason is the plain one.
TEST(QuantityField, TheReasonNamesTheUnitWhereTheUnitIsWhatIsWrong)
{
    const QString plain = u"Not a number: type one such as 2 or 1.5."_s;
    const struct {
        QString unit;
        QString typed;
        QString reason;
    } cases[] = {
        { u"hrs"_s, u"5 hr"_s, u"Not a number of hrs: type 5 or 5 hrs."_s },
        { u"hrs"_s, u"5 ₹"_s, u"Not a number of hrs: type 5 or 5 hrs."_s },
        { u"₹ 2,500.50"_s, u"5 ₹ 2,500.5"_s, u"Not a number of ₹ 2,500.50: type 5 or 5 ₹ 2,500.50."_s },
        { u"(2500)"_s, u"5 (2500"_s, u"Not a number of (2500): type 5 or 5 (2500)."_s },
        { u"hrs"_s, u"3 2,500"_s, plain },
        { u"hrs"_s, u"1.2.3"_s, plain },
        { u"₹ 2,500.50"_s, u"5 2,500.5"_s, plain },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit.toStdString() + ": " + c.typed.toStdString());
        const std::unique_ptr<QuantityField> field(quantityCountedIn(c.unit));
        const NumberField::Reading read = field->reading(c.typed, TextBox::Way::whole);
        EXPECT_EQ(read.verdict, NumberField::Reading::Verdict::refused);
        EXPECT_EQ(str(read.reason), str(c.reason));
    }
}

// Only keys typed one at a time can be a number still on its way («5k» of «5 km»): the same text
// pasted with Ctrl+V is judged as it stands, whatever text the keyboard gives the paste's key.
TEST(NumberFields, APasteIsJudgedAsItStandsNotAsKeysOnTheirWay)
{
    for (const bool pasted : { false, true }) {
        SCOPED_TRACE(pasted ? "pasted" : "typed");
        auto* distance = new QuantityField;
        distance->setUnit(u"km"_s);
        Editing e(distance);
        e.focus();
        e.box()->selectAll();
        if (pasted) {
            QGuiApplication::clipboard()->setText(u"5k"_s);
            QTest::sendKeyEvent(QTest::Click, e.box(), Qt::Key_V, u"v"_s, Qt::ControlModifier);
        } else {
            e.type(u"5k"_s);
        }
        ASSERT_EQ(str(e.box()->text()), "5k");
        EXPECT_EQ(distance->showsRefusal(), pasted);
        EXPECT_EQ(BusStates::isInvalidEntry(e.box()), pasted);
    }
}

// Return, or a shortcut with it, in a box whose text reads as no number is the field's: the dialog's
// default button is not pressed with the number from before, and the outline stays brick until the
// text changes. With a number in the box, Return goes on to the button.
TEST(NumberFields, ReturnOnTextThatIsNoNumberNeverReachesTheDialog)
{
    const struct {
        std::function<NumberField*()> make;
        QString refused;
        QString number;
    } cases[] = {
        { [] { return new MoneyField(u"INR"_s, u"0.00"_s); }, u"(2500)"_s, u"2500"_s },
        { [] { return new MoneyField(u"INR"_s, u"0.00"_s); }, u"2,500 300"_s, u"2,500"_s },
        { [] { return new MoneyField(u"INR"_s, u"0.00"_s); }, u"abc"_s, u"12"_s },
        { [] { return new MoneyField(u"INR"_s, u"0.00"_s); }, u"2,"_s, u"2,5"_s },
        { [] { return new QuantityField; }, u"1.2.3"_s, u"1.5"_s },
        { [] { return new QuantityField; }, QString(), u"3"_s },
        { [] { return new RateField; }, u"84,12"_s, u"84.12"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused.toStdString());
        QDialog dialog;
        Theme::forceAppearance(&dialog, Theme::Appearance::light);
        auto* column = new QVBoxLayout(&dialog);
        NumberField* field = c.make();
        column->addWidget(field);
        auto* button = new QPushButton(u"Record"_s);
        button->setDefault(true);
        column->addWidget(button);
        int shortcuts = 0;
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), &dialog);
        QObject::connect(shortcut, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
        QSignalSpy pressed(button, &QPushButton::clicked);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kPatientMs));
        field->setValue(7'000);
        const auto brick = [&] {
            return sameColor(pixelAt(field, QPoint(0, field->height() / 2)), Theme::color(Theme::brick, field));
        };
        QLineEdit* box = field->lineEdit();
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        box->insert(c.refused);
        if (c.refused.isEmpty())
            box->clear();
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(pressed.count(), 0);
        EXPECT_EQ(shortcuts, 0);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(box->text(), c.refused);
        EXPECT_TRUE(brick());
        EXPECT_EQ(field->value(), 7'000);

        box->selectAll();
        QTest::keyClicks(box, c.number);
        EXPECT_FALSE(brick());
        QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(shortcuts, 1);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(pressed.count(), 1);
        EXPECT_NE(field->value(), 7'000);
    }
}

// A number the caller cannot keep is refused as text that reads as none is.
TEST(NumberFields, ANumberBeyondTheCallersLimitIsRefused)
{
    Editing e(new QuantityField);
    e.field->setLimit([](qint64 milli) { return milli <= 1'000'000; }, u"Too large for the line."_s);
    e.field->setValue(2'000);
    e.focus();
    e.box()->selectAll();
    e.type(u"1000"_s);
    EXPECT_EQ(e.field->value(), 1'000'000);
    e.type(u"0"_s);
    EXPECT_EQ(e.field->value(), 2'000);
    EXPECT_COLOR(pixelAt(e.field, QPoint(0, e.field->height() / 2)), Theme::color(Theme::brick, e.field));
    e.leave();
    EXPECT_EQ(e.box()->text(), u"2"_s);
}

// A screen reader reads a box's number after its name, as its description: the number the box holds,
// whether the caller handed it over, the person typed it or a screen reader set it, and never the
// prompt the empty box shows.
TEST(NumberFields, ABoxIsDescribedByTheNumberItHolds)
{
    const struct {
        const char* name;
        std::function<NumberField*()> make;
        qint64 handed;
        QString typed;
        QString set; // through the accessibility interface
        QStringList said; // after each
    } cases[] = {
        { "quantity", [] { return new QuantityField; }, 2'500, u"3"_s, u"7"_s, { u"2.5"_s, u"3"_s, u"7"_s } },
        { "distance", [] { return quantityCountedIn(u"km"_s); }, 84'000, u"12.5 km"_s, u"9 km"_s,
            { u"84"_s, u"12.5"_s, u"9"_s } },
        { "rate", [] { return rateInRupees(); }, 83'500'000, u"84.12"_s, u"82"_s, { u"83.5"_s, u"84.12"_s, u"82"_s } },
        { "amount", [] { return new MoneyField(u"INR"_s, u"0.00"_s); }, 48'600, u"2,500"_s, u"12"_s,
            { u"₹486.00"_s, u"₹2,500.00"_s, u"₹12.00"_s } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editing e(c.make());
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(e.box());
        QStringList said;
        e.field->setValue(c.handed);
        said.append(box->text(QAccessible::Description));
        e.focus();
        e.box()->selectAll();
        e.type(c.typed);
        said.append(box->text(QAccessible::Description));
        e.leave();
        box->editableTextInterface()->replaceText(0, int(e.box()->text().size()), c.set);
        said.append(box->text(QAccessible::Description));
        EXPECT_EQ(str(said.join(u" | "_s)), str(c.said.join(u" | "_s)));
    }
}

// A screen reader deleting the whole text of a number box is answered with the box's verdict on the
// emptied text, as every edit through the bus is, whatever the box held: also when keys had emptied
// it already, so that the deletion changes no text. A box that refuses an empty text (a quantity, a
// rate in use) answers that it refused it and is an invalid entry with the reason; one that takes
// it (an amount's 0, a rate box that showed no rate) answers that it took it. It runs where Qt's
// bridge is (ctest widgets-on-the-bus).
TEST(NumberFieldsOnTheBus, DeletingTheWholeTextIsAnsweredWithTheVerdictOnAnEmptyBox)
{
    const std::function<NumberField*()> quantity = [] { return new QuantityField; };
    const std::function<NumberField*()> rate = [] { return rateInRupees(); };
    const std::function<NumberField*()> amount = [] { return new MoneyField(u"INR"_s, u"0.00"_s); };
    const struct {
        const char* name;
        std::function<NumberField*()> make;
        qint64 value;
        bool emptiedByKeys;
        QString refusal; // empty: the emptied box is taken
    } cases[] = {
        { "a quantity", quantity, 2'500, false, u"No number: type one such as 2 or 1.5."_s },
        { "a quantity emptied by keys", quantity, 2'500, true, u"No number: type one such as 2 or 1.5."_s },
        { "a rate emptied by keys", rate, 83'500'000, true, u"No rate: type one such as 83.25."_s },
        { "a rate box with no rate", rate, 0, true, {} },
        { "an amount emptied by keys", amount, 48'600, true, {} },
    };
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QList<NumberField*> fields;
    for (const auto& c : cases) {
        fields.append(c.make());
        column->addWidget(fields.last());
        fields.last()->setValue(c.value);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kPatientMs));
    WaysIn::ScreenReader reader;
    QString why;
    ASSERT_TRUE(reader.connect(why)) << qPrintable(why);
    ASSERT_TRUE(QTest::qWaitFor([] { return BridgeStandIn::notStanding().isEmpty(); }, kPatientMs))
        << qPrintable(BridgeStandIn::notStanding());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        NumberField* field = fields.at(i);
        QLineEdit* box = field->lineEdit();
        if (c.emptiedByKeys) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            ASSERT_TRUE(box->text().isEmpty());
        }
        const std::optional<bool> answer = reader.deleteText(box, 0, int(box->text().size()));
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.refusal.isEmpty());
        EXPECT_EQ(reader.invalid(box), !c.refusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(str(reader.description(box)), str(c.refusal));
        }
        EXPECT_EQ(field->value(), c.refusal.isEmpty() ? 0 : c.value);
    }
}
