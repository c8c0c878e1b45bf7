#include "Fields/Countries.h"
#include "Fields/CountryPicker.h"
#include "Fields/CurrencyPicker.h"
#include "Fields/DayPicker.h"
#include "Fields/KField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/PullDown.h"
#include "Fields/RateMenu.h"
#include "Fields/SegmentPicker.h"
#include "Fields/StatePicker.h"
#include "Theme/Typo.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList titles(const QMenu* menu)
{
    QStringList all;
    for (const QAction* action : menu->actions())
        all.append(action->isSeparator() ? u"|"_s : action->text());
    return all;
}

int inkDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// What a control that opens a list shows at its end, as a person sees it: the chevron's box, the
// room between it and the word before it, and whether the ground behind the chevron is the ground
// behind the word (no button boxed off).
struct ChevronSeen {
    QRect chevron;
    int wordEnd = -1; // the last column of the word's ink, or -1
    QColor groundAtWord;
    QColor groundAtChevron;
};

// The control as the window shows it, on the ground behind it.
QImage seenIn(QWidget* control)
{
    QWidget* window = control->window();
    const QImage image = window->grab(QRect(control->mapTo(window, QPoint(0, 0)), control->size())).toImage();
    EXPECT_EQ(image.devicePixelRatio(), 1.0);
    return image.convertToFormat(QImage::Format_RGB32);
}

ChevronSeen chevronOf(QWidget* control)
{
    const QImage image = seenIn(control);
    // Inside the control's edge, each row against its own ground (its most common colour), as a
    // gradient behind the chevron runs from the top down.
    const QRect inside = image.rect().adjusted(3, 4, -4, -4);
    QList<QColor> ground(image.height());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        QHash<QRgb, int> counts;
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
        ground[y] = QColor(std::max_element(counts.begin(), counts.end(), [](int a, int b) { return a < b; }).key());
    }
    const auto inked = [&](int x, int y) { return inkDistance(image.pixelColor(x, y), ground[y]) > 60; };
    const auto columnInked = [&](int x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (inked(x, y))
                return true;
        }
        return false;
    };
    ChevronSeen seen;
    int x = inside.right();
    while (x >= inside.left() && !columnInked(x))
        --x;
    const int right = x;
    while (x >= inside.left() && columnInked(x))
        --x;
    const int left = x + 1;
    while (x >= inside.left() && !columnInked(x))
        --x;
    seen.wordEnd = x >= inside.left() ? x : -1;
    int top = inside.bottom();
    int bottom = inside.top();
    for (int cx = left; cx <= right; ++cx) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (inked(cx, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    seen.chevron = QRect(QPoint(left, top), QPoint(right, bottom));
    const int middle = image.height() / 2;
    seen.groundAtWord = ground[middle];
    seen.groundAtChevron = image.pixelColor(left - 2, middle);
    // An open chevron shows its ground in the middle of its top row; a filled triangle does not.
    EXPECT_LE(inkDistance(image.pixelColor(seen.chevron.center().x(), top), ground[top]), 60) << "not an open chevron";
    return seen;
}

} // namespace

// A pull-down, a combo box and a date field draw the one chevron: the same, open, with room
// between it and the word before it, on the ground the word stands on (the date field's chevron is
// inside its box, no button boxed off beside it). The pull-down's plate keeps room either side.
TEST(Chevron, EveryControlThatOpensAListDrawsTheOneChevron)
{
    for (Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        SCOPED_TRACE(appearance == Theme::Appearance::dark ? "dark" : "light");
        TestWindow window(appearance);
        auto* repeat = window.add(new PullDown(Theme::Typo::body()));
        repeat->setText(u"Repeat"_s);
        auto* picker = window.add(new PopUpPicker(260));
        picker->addTagged(u"Monthly"_s, u"monthly"_s);
        auto* day = window.add(new DayPicker);
        day->setDay(Day(2025, 6, 15));
        window.open();
        // The controls at rest: none wears the keyboard's mark.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();

        const ChevronSeen pullDown = chevronOf(repeat);
        ASSERT_GE(pullDown.wordEnd, 0);
        EXPECT_GE(pullDown.chevron.left() - pullDown.wordEnd - 1, 4) << "the chevron touches its word";
        // The plate (the button's whole face) keeps room before the word and after the chevron.
        const QImage face = seenIn(repeat);
        const QColor ground = face.pixelColor(0, face.height() / 2);
        const auto inkedColumn = [&](int x) {
            for (int y = 0; y < face.height(); ++y) {
                if (inkDistance(face.pixelColor(x, y), ground) > 60)
                    return true;
            }
            return false;
        };
        int wordStart = 0;
        while (wordStart < face.width() && !inkedColumn(wordStart))
            ++wordStart;
        EXPECT_GE(wordStart, 6);
        EXPECT_GE(repeat->width() - 1 - pullDown.chevron.right(), 6);

        for (QWidget* control : std::initializer_list<QWidget*> { picker, day }) {
            SCOPED_TRACE(control->metaObject()->className());
            const ChevronSeen seen = chevronOf(control);
            EXPECT_EQ(seen.chevron.size(), pullDown.chevron.size());
            ASSERT_GE(seen.wordEnd, 0);
            EXPECT_GE(seen.chevron.left() - seen.wordEnd - 1, 4);
            EXPECT_LE(inkDistance(seen.groundAtChevron, seen.groundAtWord), 3)
                << "a button boxed off behind the chevron";
        }
    }
}

TEST(RateMenu, OffersTheRatesOfTheRegimeAndShowsAnyStoredRate)
{
    RateMenu india(RateMenu::Rates::gst, u"GST"_s);
    EXPECT_EQ(titles(india.menu()),
        QStringList({ u"0%"_s, u"0.25%"_s, u"3%"_s, u"5%"_s, u"18%"_s, u"40%"_s, u"|"_s, u"Older slabs"_s }));
    const QMenu* older = india.menu()->actions().last()->menu();
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(titles(older), QStringList({ u"12%"_s, u"28%"_s }));
    india.setRate(1800);
    EXPECT_EQ(india.face(), u"GST 18%"_s);
    EXPECT_EQ(india.accessibleName(), u"Tax rate 18%"_s);

    RateMenu elsewhere(RateMenu::Rates::common, QString());
    EXPECT_EQ(titles(elsewhere.menu()),
        QStringList({ u"0%"_s, u"5%"_s, u"10%"_s, u"15%"_s, u"20%"_s, u"21%"_s, u"23%"_s, u"25%"_s }));
    elsewhere.setRate(750);
    EXPECT_EQ(elsewhere.face(), u"7.5%"_s);
    QSignalSpy chosen(&elsewhere, &RateMenu::rateChosen);
    elsewhere.menu()->actions().at(4)->trigger();
    EXPECT_EQ(chosen.last().first().toLongLong(), 2000);
}

TEST(StatePicker, NoStateIsTheDashRowWhenAllowed)
{
    StatePicker withNone(StatePicker::NoState::offered);
    EXPECT_EQ(withNone.itemText(0), u"—"_s);
    EXPECT_EQ(withNone.itemText(1), u"01 · Jammu and Kashmir"_s);
    EXPECT_EQ(withNone.count(), 38);
    withNone.setCode(std::nullopt);
    EXPECT_EQ(withNone.currentIndex(), 0);
    withNone.setCode(u"27"_s);
    EXPECT_EQ(withNone.currentText(), u"27 · Maharashtra"_s);
    QSignalSpy chosen(&withNone, &StatePicker::codeChosen);
    withNone.setCurrentIndex(0);
    emit withNone.activated(0);
    EXPECT_EQ(chosen.last().first().value<std::optional<QString>>(), std::nullopt);

    StatePicker required(StatePicker::NoState::refused);
    required.setCode(std::nullopt);
    EXPECT_EQ(required.currentIndex(), -1);
    EXPECT_EQ(required.count(), 37);
}

TEST(CurrencyPicker, AnUnlistedCodeGetsARowOfItsOwnUntilAListedOneIsPicked)
{
    CurrencyPicker picker;
    EXPECT_EQ(picker.itemText(0), u"INR · Indian rupee"_s);
    EXPECT_EQ(picker.count(), 18);
    picker.setCode(u"inr"_s);
    EXPECT_EQ(picker.count(), 19);
    EXPECT_EQ(picker.currentText(), u"inr"_s);
    QSignalSpy chosen(&picker, &CurrencyPicker::codeChosen);
    picker.setCurrentIndex(1);
    emit picker.activated(1);
    EXPECT_EQ(chosen.last().first().toString(), u"USD"_s);
    EXPECT_EQ(picker.count(), 18);
    picker.setCode(u"XYZ"_s);
    picker.setCode(u"EUR"_s);
    EXPECT_EQ(picker.count(), 18);
    EXPECT_EQ(picker.code(), u"EUR"_s);
}

TEST(CountryPicker, PinnedCountriesFirstThenTheRestByName)
{
    const QStringList& codes = Countries::codes();
    const QStringList pinned { u"IN"_s, u"US"_s, u"GB"_s, u"AE"_s, u"SG"_s, u"AU"_s, u"CA"_s, u"DE"_s, u"FR"_s, u"NL"_s,
        u"IE"_s, u"NZ"_s, u"JP"_s };
    EXPECT_EQ(codes.mid(0, 13), pinned);
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
    EXPECT_GT(codes.size(), 200);
    for (qsizetype i = 14; i < codes.size(); ++i)
        EXPECT_LE(Countries::name(codes[i - 1]), Countries::name(codes[i]));
    for (const QString& code : codes)
        EXPECT_EQ(code.size(), 2);

    CountryPicker picker;
    picker.setCode(u"IN"_s);
    EXPECT_EQ(picker.currentText(), u"India"_s);
    picker.setCode(u"in"_s);
    EXPECT_EQ(picker.currentIndex(), -1);
}

TEST(DayPicker, ShowsTheDayAndReportsOnlyTheUsersChoice)
{
    DayPicker picker;
    QSignalSpy chosen(&picker, &DayPicker::dayChosen);
    picker.setDay(Day(2025, 9, 3));
    EXPECT_EQ(picker.text(), u"3 Sep 2025"_s);
    EXPECT_EQ(picker.day(), Day(2025, 9, 3));
    // A day that is no real date shows the present day; nothing is written.
    picker.setDay(Day(2025, 2, 30));
    EXPECT_EQ(picker.date(), QDate::currentDate());
    EXPECT_EQ(chosen.count(), 0);
    picker.setDate(QDate(2025, 6, 1));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.last().first().value<Day>(), Day(2025, 6, 1));
}

// What is typed into a date field is read together, from the part it was begun in: a part alone,
// or a whole date begun anywhere; keys that fit no date are refused whole, and no key leaves the field.
// While the keys are typed the field shows them as typed and reports nothing; the day they make is
// reported once, when the typing ends: Tab, Return, a shortcut or a click on a button that takes
// no focus, each of which acts on that day. Keys that make no real day report nothing: Tab shows
// the day the field had again, Return is the field's own and leaves them to be mended.
TEST(DayPicker, TheKeysTypedAreReadAsOneDateFromThePartTheyBeganIn)
{
    enum class End { tab, enter, shortcut, click };
    const struct {
        int part; // 0 the day, 1 the month, 2 the year
        QString typed;
        QString typing; // what the field shows while the keys are typed
        End end;
        QString shown; // once the typing has ended
        QStringList reported; // every day the field reported
    } cases[] = {
        { 0, u"27"_s, u"27 Sep 2025"_s, End::tab, u"27 Sep 2025"_s, { u"27 Sep 2025"_s } },
        { 0, u"7"_s, u"7 Sep 2025"_s, End::tab, u"7 Sep 2025"_s, { u"7 Sep 2025"_s } },
        { 0, u"3"_s, u"3 Sep 2025"_s, End::tab, u"3 Sep 2025"_s, {} }, // the day it had
        { 1, u"Nov 2026"_s, u"3 Nov 2026"_s, End::tab, u"3 Nov 2026"_s, { u"3 Nov 2026"_s } },
        { 1, u"11"_s, u"3 11 2025"_s, End::tab, u"3 Nov 2025"_s, { u"3 Nov 2025"_s } },
        { 1, u"ju"_s, u"3 ju 2025"_s, End::tab, u"3 Jun 2025"_s, { u"3 Jun 2025"_s } },
        // The year typed alone: never 2020 on the way to 2024.
        { 2, u"2024"_s, u"3 Sep 2024"_s, End::tab, u"3 Sep 2024"_s, { u"3 Sep 2024"_s } },
        { 2, u"20"_s, u"3 Sep 20"_s, End::tab, u"3 Sep 2020"_s, { u"3 Sep 2020"_s } }, // two digits: near today
        { 2, u"202"_s, u"3 Sep 202"_s, End::tab, u"3 Sep 2025"_s, {} }, // a year still being typed
        { 2, u"24 Nov 2026"_s, u"24 Nov 2026"_s, End::tab, u"24 Nov 2026"_s, { u"24 Nov 2026"_s } },
        { 1, u"24 Nov 2026"_s, u"24 Nov 2026"_s, End::tab, u"24 Nov 2026"_s, { u"24 Nov 2026"_s } },
        { 0, u"24 Nov 2026"_s, u"24 Nov 2026"_s, End::tab, u"24 Nov 2026"_s, { u"24 Nov 2026"_s } },
        { 0, u"24/11/26"_s, u"24/11/26"_s, End::tab, u"24 Nov 2026"_s, { u"24 Nov 2026"_s } },
        { 0, u"24-11-2026"_s, u"24-11-2026"_s, End::tab, u"24 Nov 2026"_s, { u"24 Nov 2026"_s } },
        { 0, u"24nov2026"_s, u"24nov2026"_s, End::tab, u"24 Nov 2026"_s, { u"24 Nov 2026"_s } },
        { 0, u"24/11/"_s, u"24/11/2025"_s, End::tab, u"24 Nov 2025"_s, { u"24 Nov 2025"_s } },
        { 0, u"31 Oct"_s, u"31 Oct 2025"_s, End::tab, u"31 Oct 2025"_s, { u"31 Oct 2025"_s } },
        // The letter makes no date of the keys: the day the field had comes back.
        { 0, u"3x1"_s, u"3x1"_s, End::tab, u"3 Sep 2025"_s, {} },
        { 0, u"31 Jun 2026"_s, u"31 Jun 2026"_s, End::tab, u"3 Sep 2025"_s, {} }, // no such day
        { 0, u"24 Nov 202"_s, u"24 Nov 202"_s, End::tab, u"3 Sep 2025"_s, {} },
        { 0, u"99"_s, u"99"_s, End::tab, u"3 Sep 2025"_s, {} }, // no day 99, nor 9 read from it
        { 0, u"24 Nov 2026 5"_s, u"24 Nov 2026 5"_s, End::tab, u"3 Sep 2025"_s, {} },
        { 0, u" 5"_s, u"5 Sep 2025"_s, End::tab, u"5 Sep 2025"_s, { u"5 Sep 2025"_s } }, // no separator first
        { 0, u"24 Nov 2026"_s, u"24 Nov 2026"_s, End::enter, u"24 Nov 2026"_s, { u"24 Nov 2026"_s } },
        { 2, u"2027"_s, u"3 Sep 2027"_s, End::enter, u"3 Sep 2027"_s, { u"3 Sep 2027"_s } },
        // Return on no real day stays in the field with the keys as typed.
        { 0, u"31 Jun"_s, u"31 Jun 2025"_s, End::enter, u"31 Jun 2025"_s, {} },
        { 0, u"24 Nov 2026"_s, u"24 Nov 2026"_s, End::shortcut, u"24 Nov 2026"_s, { u"24 Nov 2026"_s } },
        { 0, u"24 Nov 2026"_s, u"24 Nov 2026"_s, End::click, u"24 Nov 2026"_s, { u"24 Nov 2026"_s } },
    };
    TestWindow page;
    auto* picker = page.add(new DayPicker);
    auto* next = page.add(new QLineEdit);
    // A button that takes no focus, and a shortcut of the window: each acts on the day the field has.
    auto* act = page.add(new QPushButton(u"Act"_s));
    act->setFocusPolicy(Qt::NoFocus);
    auto* shortcut = new QAction(&page);
    shortcut->setShortcut(QKeySequence(u"Ctrl+N"_s));
    page.addAction(shortcut);
    QStringList actedOn;
    const auto note = [&] { actedOn.append(picker->day().formatted(u"d MMM yyyy")); };
    QObject::connect(act, &QAbstractButton::clicked, &page, note);
    QObject::connect(shortcut, &QAction::triggered, &page, note);
    page.open();
    const QColor brick = Theme::color(Theme::brick, picker);
    const auto edge = [picker] { return pixelAt(picker, QPoint(0, picker->height() / 2)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " from part " + std::to_string(c.part));
        picker->setDay(Day(2025, 9, 3));
        next->clear();
        next->setFocus(Qt::TabFocusReason);
        picker->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        picker->setCurrentSectionIndex(c.part);
        QSignalSpy chosen(picker, &DayPicker::dayChosen);
        actedOn.clear();
        for (const QChar key : c.typed) {
            // A capital comes after Shift pressed on its own, as the window system sends it.
            if (key.isUpper())
                QTest::keyPress(QApplication::focusWidget(), Qt::Key_Shift);
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
            if (key.isUpper())
                QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Shift);
        }
        EXPECT_EQ(picker->text().toStdString(), c.typing.toStdString());
        EXPECT_TRUE(picker->hasFocus()) << "the keys left the field";
        EXPECT_EQ(next->text().toStdString(), "");
        EXPECT_EQ(chosen.count(), 0) << "reported while typed";

        switch (c.end) {
        case End::tab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(next->hasFocus());
            break;
        case End::enter:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(picker->hasFocus());
            break;
        case End::shortcut:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
            break;
        case End::click:
            QTest::mouseClick(act, Qt::LeftButton);
            break;
        }
        EXPECT_EQ(picker->text().toStdString(), c.shown.toStdString());
        QStringList reported;
        for (const QList<QVariant>& signal : chosen)
            reported.append(signal.first().value<Day>().formatted(u"d MMM yyyy"));
        EXPECT_EQ(reported, c.reported);
        if (c.end == End::shortcut || c.end == End::click) {
            EXPECT_EQ(actedOn, QStringList { c.shown }) << "acted before the typing ended";
        }
        // Return refused the keys: the field says so until it is left, and then shows its day.
        EXPECT_EQ(sameColor(edge(), brick, 24), c.end == End::enter && c.reported.isEmpty());
        if (c.end == End::enter && c.reported.isEmpty()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(picker->text().toStdString(), "3 Sep 2025");
            EXPECT_EQ(chosen.count(), 0);
            EXPECT_FALSE(sameColor(edge(), brick, 24));
        }
    }
}

// The keys typed into a date field are read whole and refused whole: keys that no more keys make a
// date of («32/01/2026», where a dropped «2» would leave 3 Jan) show brick at once and make no day,
// by Return (which keeps them to be mended) or by Tab (which shows the day the field had). A part
// still being typed («0» of «05», a year of one digit) is no refusal until the typing ends on it. A
// year of two digits is the year ending in them within the hundred years ending twenty years after
// today's (15 Jun 2025 here).
TEST(DayPicker, TheKeysAreReadWholeAndRefusedWhole)
{
    const struct {
        int part; // 0 the day, 1 the month, 2 the year
        QString typed;
        QString typing; // what the field shows while the keys are typed
        bool refusedAtOnce;
        QString made; // the day the keys make, or none
    } cases[] = {
        { 0, u"32/01/2026"_s, u"32/01/2026"_s, true, QString() },
        { 0, u"32"_s, u"32"_s, true, QString() },
        { 0, u"00/11/2026"_s, u"00/11/2026"_s, true, QString() },
        { 0, u"0/11/2026"_s, u"0/11/2026"_s, true, QString() },
        { 0, u"1/1/20266"_s, u"1/1/20266"_s, true, QString() },
        { 0, u"13/13/2026"_s, u"13/13/2026"_s, true, QString() },
        { 0, u"Nov 24"_s, u"Nov 24"_s, true, QString() },
        { 1, u"x"_s, u"3 x"_s, true, QString() },
        { 1, u"32/01/2026"_s, u"32/01/2026"_s, true, QString() }, // a whole date begun in the month
        { 2, u"32/01/2026"_s, u"32/01/2026"_s, true, QString() },
        { 0, u"0"_s, u"0 Sep 2025"_s, false, QString() },
        { 0, u"05"_s, u"05 Sep 2025"_s, false, u"5 Sep 2025"_s },
        { 1, u"05"_s, u"3 05 2025"_s, false, u"3 May 2025"_s },
        { 0, u"1/1/0"_s, u"1/1/0"_s, false, QString() },
        { 0, u"29/2/2027"_s, u"29/2/2027"_s, true, QString() }, // a whole date, no real day
        { 0, u"24/11/99"_s, u"24/11/99"_s, false, u"24 Nov 1999"_s },
        { 0, u"1/1/50"_s, u"1/1/50"_s, false, u"1 Jan 1950"_s },
        { 0, u"1/1/45"_s, u"1/1/45"_s, false, u"1 Jan 2045"_s },
        { 2, u"99"_s, u"3 Sep 99"_s, false, u"3 Sep 1999"_s },
    };
    TestWindow page;
    auto* picker = page.add(new DayPicker);
    auto* next = page.add(new QLineEdit);
    page.open();
    const QColor brick = Theme::color(Theme::brick, picker);
    const auto refused
        = [picker, &brick] { return sameColor(pixelAt(picker, QPoint(0, picker->height() / 2)), brick, 24); };
    for (const auto& c : cases) {
        for (const int end : { Qt::Key_Return, Qt::Key_Tab }) {
            SCOPED_TRACE(c.typed.toStdString() + " from part " + std::to_string(c.part)
                + (end == Qt::Key_Tab ? " then Tab" : " then Return"));
            picker->setDay(Day(2025, 9, 3));
            next->setFocus(Qt::TabFocusReason);
            picker->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            picker->setCurrentSectionIndex(c.part);
            QSignalSpy chosen(picker, &DayPicker::dayChosen);
            for (const QChar key : c.typed)
                QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
            EXPECT_EQ(picker->text().toStdString(), c.typing.toStdString());
            EXPECT_EQ(refused(), c.refusedAtOnce);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(end));
            QStringList reported;
            for (const QList<QVariant>& signal : chosen)
                reported.append(signal.first().value<Day>().formatted(u"d MMM yyyy"));
            EXPECT_EQ(reported, c.made.isEmpty() ? QStringList() : QStringList { c.made });
            if (!c.made.isEmpty()) {
                EXPECT_EQ(picker->text().toStdString(), c.made.toStdString());
                EXPECT_FALSE(refused());
            } else if (end == Qt::Key_Return) {
                // Kept to be mended, refused; leaving the field shows the day it had.
                EXPECT_TRUE(picker->hasFocus());
                EXPECT_EQ(picker->text().toStdString(), c.typing.toStdString());
                EXPECT_TRUE(refused());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(chosen.count(), 0);
            }
            EXPECT_EQ(picker->day(), c.made.isEmpty() ? Day(2025, 9, 3) : picker->day());
            if (c.made.isEmpty()) {
                EXPECT_EQ(picker->text().toStdString(), "3 Sep 2025");
                EXPECT_FALSE(refused());
            }
        }
    }
}

// The calendar a date field's arrow opens chooses nothing while keys move it: arrow keys, and digits
// typed into it («2027», a key at a time with the event loop turning, until the calendar takes the
// date they make), report no day and leave the field's; Escape closes it on the day the field had,
// also while the digits typed still show. Return chooses the day the keys reached, and so does a
// click on a day, each reported once.
TEST(DayPicker, TheCalendarChoosesOnlyOnReturnOrAClick)
{
    TestWindow page;
    auto* picker = page.add(new DayPicker);
    page.open();
    picker->setDay(Day(2026, 11, 16));
    QSignalSpy chosen(picker, &DayPicker::dayChosen);
    const auto openCalendar = [picker]() -> QWidget* {
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
        QWidget* popUp = QApplication::activePopupWidget();
        if (!popUp || !QTest::qWaitForWindowExposed(popUp, kPatientMs))
            return nullptr;
        return popUp;
    };
    const auto press = [](int key) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QApplication::processEvents();
    };
    // The date typed into the calendar shows in a box over it until the calendar takes it.
    const auto typedDateShows = [](QWidget* popUp) {
        const QList<QLabel*> labels = popUp->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(), [](QLabel* label) { return label->isVisible(); });
    };
    const auto closed = [] { return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, kPatientMs); };

    QWidget* popUp = openCalendar();
    ASSERT_NE(popUp, nullptr);
    press(Qt::Key_Right);
    EXPECT_EQ(chosen.count(), 0) << "an arrow key in the calendar chose a day";
    for (const QChar digit : u"2027"_s)
        press(Qt::Key_0 + digit.digitValue());
    ASSERT_TRUE(typedDateShows(popUp));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !typedDateShows(popUp); }, kPatientMs));
    EXPECT_EQ(chosen.count(), 0) << "the digits typed into the calendar chose a day";
    EXPECT_EQ(picker->day(), Day(2026, 11, 16));
    EXPECT_EQ(picker->text().toStdString(), "16 Nov 2026");
    press(Qt::Key_Escape);
    ASSERT_TRUE(closed());
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(picker->day(), Day(2026, 11, 16));
    EXPECT_EQ(picker->text().toStdString(), "16 Nov 2026");

    // Escape while the digits typed still show closes the calendar too.
    popUp = openCalendar();
    ASSERT_NE(popUp, nullptr);
    press(Qt::Key_5);
    ASSERT_TRUE(typedDateShows(popUp));
    press(Qt::Key_Escape);
    ASSERT_TRUE(closed());
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(picker->day(), Day(2026, 11, 16));

    // The keys move the selection; Return chooses where they reached.
    popUp = openCalendar();
    ASSERT_NE(popUp, nullptr);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(chosen.count(), 0);
    press(Qt::Key_Return);
    ASSERT_TRUE(closed());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.last().first().value<Day>(), Day(2026, 11, 18));
    EXPECT_EQ(picker->day(), Day(2026, 11, 18));

    // A click on a day chooses it.
    popUp = openCalendar();
    ASSERT_NE(popUp, nullptr);
    press(Qt::Key_Down);
    EXPECT_EQ(chosen.count(), 1);
    auto* table = popUp->findChild<QAbstractItemView*>();
    ASSERT_NE(table, nullptr);
    const QRect cell = table->visualRect(table->currentIndex());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(closed());
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.last().first().value<Day>(), Day(2026, 11, 25));
    EXPECT_EQ(picker->day(), Day(2026, 11, 25));
}

// The wheel over a picker scrolls the page it stands in and changes nothing: reading down an editor
// with the wheel must not choose another client or step the day under the pointer.
TEST(Pickers, TheWheelScrollsThePageAndChoosesNothing)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* choices = new PopUpPicker(200);
    for (const QString& name : { u"None"_s, u"Acme"_s, u"Zenith"_s })
        choices->addTagged(name, name);
    auto* day = new DayPicker;
    day->setDay(Day(2025, 9, 3));
    column->addWidget(choices);
    column->addWidget(day);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kPatientMs));
    QSignalSpy activated(choices, &QComboBox::activated);
    QSignalSpy chosen(day, &DayPicker::dayChosen);
    for (QWidget* under : { static_cast<QWidget*>(choices), static_cast<QWidget*>(day) }) {
        for (const int turn : { -120, 120, -120 }) {
            const QPointF at(under->width() / 2.0, under->height() / 2.0);
            QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(under, &wheel);
            // Left unaccepted, the wheel goes on to what the picker stands in: the page scrolls.
            EXPECT_FALSE(wheel.isAccepted()) << under->metaObject()->className();
        }
    }
    EXPECT_EQ(choices->currentIndex(), 0);
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(day->day(), Day(2025, 9, 3));
    EXPECT_EQ(chosen.count(), 0);
}

// A date field has the edge of the text fields beside it, in both looks: the style's own outline
// (the window colour darkened) is all but the dark paper itself.
TEST(DayPicker, HasTheEdgeOfTheOtherFieldsInBothLooks)
{
    for (Theme::Appearance look : { Theme::Appearance::light, Theme::Appearance::dark }) {
        TestWindow window(look);
        auto* picker = window.add(new DayPicker);
        auto* field = window.add(new KField(u"Reference"_s));
        window.open();
        QApplication::focusWidget()->clearFocus(); // both at rest
        const QColor paper = Theme::color(Theme::paper, look);
        const QColor fieldEdge = pixelAt(field, QPoint(0, field->height() / 2));
        const QColor dateEdge = pixelAt(picker, QPoint(0, picker->height() / 2));
        EXPECT_GT(std::abs(fieldEdge.red() - paper.red()), 30) << qPrintable(fieldEdge.name());
        EXPECT_TRUE(sameColor(dateEdge, fieldEdge, 3))
            << "date " << qPrintable(dateEdge.name()) << ", field " << qPrintable(fieldEdge.name());
        // The top edge too, past the rounded corner.
        EXPECT_TRUE(sameColor(pixelAt(picker, QPoint(picker->width() / 4, 0)), fieldEdge, 3));
    }
}

TEST(SegmentPicker, MarksTheSelectionAndReportsClicks)
{
    TestWindow window;
    auto* picker = window.add(new SegmentPicker);
    window.open();
    picker->setItems({ u"All"_s, u"Needs review"_s, u"Billable"_s });
    picker->setSelection(0);
    QSignalSpy chosen(picker, &SegmentPicker::selectionChosen);
    QTest::mouseClick(picker->segment(2), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(chosen.last().first().toInt(), 2);
    // The caller decides: until it sets the selection, the first segment stays marked.
    EXPECT_TRUE(picker->segment(0)->isChecked());
    EXPECT_FALSE(picker->segment(2)->isChecked());
    picker->setSelection(2);
    EXPECT_TRUE(picker->segment(2)->isChecked());
    picker->segment(2)->click();
    EXPECT_EQ(chosen.count(), 2);
    picker->setSelection(7);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(picker->segment(i)->isChecked());
    // Each segment is its title's width in bold plus 20, 24 high, chosen or not.
    const QFontMetrics bold(Theme::Typo::smallStrong());
    EXPECT_EQ(picker->segment(1)->sizeHint(), QSize(bold.horizontalAdvance(u"Needs review"_s) + 20, 24));
}

// The chosen segment's title turns bold; no segment moves or changes width for it.
TEST(SegmentPicker, ChoosingASegmentMovesNone)
{
    TestWindow window;
    auto* picker = window.add(new SegmentPicker);
    window.open();
    picker->setItems({ u"Profit & loss"_s, u"Spending"_s, u"Tax"_s, u"Owed to you"_s, u"Billable"_s });
    auto places = [&](int chosen) {
        picker->setSelection(chosen);
        QApplication::processEvents();
        std::vector<std::pair<int, int>> all; // each segment's left edge and width
        for (int i = 0; i < 5; ++i)
            all.emplace_back(picker->segment(i)->x(), picker->segment(i)->width());
        return all;
    };
    const auto first = places(0);
    for (int chosen = 1; chosen < 5; ++chosen)
        EXPECT_EQ(places(chosen), first) << "with segment " << chosen << " chosen";
}
