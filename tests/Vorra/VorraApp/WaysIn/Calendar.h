#pragma once

// The date field's own keys: its calendar opened by F4, Alt+Down or its arrow and driven by keys, and
// its day stepped in the field with Up and Down.

#include "Desktop.h"
#include "Hearing.h"

#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

namespace WaysIn {

// The point of the date field's arrow, which opens its calendar.
QPoint arrowOf(DayPicker* picker)
{
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = picker->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, picker);
    return arrow.isValid() && !arrow.isEmpty() ? arrow.center() : QPoint(picker->width() - 8, picker->height() / 2);
}

// A key that moves the calendar's selection, and where it moves it.
struct CalendarKey {
    int key;
    QString name;
    int days;
    int months;
};

const QList<CalendarKey>& calendarKeys()
{
    static const QList<CalendarKey> keys = { { Qt::Key_Right, u"Right"_s, 1, 0 }, { Qt::Key_Left, u"Left"_s, -1, 0 },
        { Qt::Key_Down, u"Down"_s, 7, 0 }, { Qt::Key_Up, u"Up"_s, -7, 0 }, { Qt::Key_PageDown, u"PageDown"_s, 0, 1 },
        { Qt::Key_PageUp, u"PageUp"_s, 0, -1 } };
    return keys;
}

// Whether a screen reader reads the day in the date field.
bool WaysInAtRandom::showsDay(const Box& box, const QDate& day)
{
    return m_reader.text(heardAt(box)) == day.toString(u"d MMM yyyy"_s);
}

// The date field's calendar: opened by F4, Alt+Down or its arrow, a few keys that move its selection
// (by a day, a week or a month), then Return, which chooses the day they reached, or Escape, which
// chooses nothing. While it is open nothing is written: not the books, not the field. Or, in an
// editor, the day stepped in the field itself with Up and Down: written once, when the field is
// left, or put back by Escape.
void WaysInAtRandom::calendar(int index)
{
    const Box box = m_boxes.at(index);
    if (!box.edit || !qobject_cast<DayPicker*>(box.field.data()))
        return;
    // The keys typed into the date are ended first, and the day is the one the field holds.
    if (expect(box).typingDate || expect(box).pending || m_in != index) {
        if (m_in >= 0 && (m_in != index || expect(box).typingDate)) {
            Typist::key(QApplication::focusWidget(), Qt::Key_Tab);
            left(m_boxes.at(m_in), u"Tab"_s);
        }
        clickIntoBox(box, true);
        m_in = index;
    }
    if (!sheetOpen() && chance(25))
        stepDay(box);
    else
        openCalendar(box);
    m_in = focusedBox();
}

// The day stepped with Up or Down, a day a step within its month, which the field stops at either
// end of: left by Tab, the day stepped to is the day meant; called off by Escape, the day it had
// comes back, and a screen reader hears which.
void WaysInAtRandom::stepDay(const Box& box)
{
    const QDate from = QDate::fromString(expect(box).kept.value(0), Qt::ISODate);
    if (!from.isValid())
        return;
    const int steps = 1 + pick(3);
    const bool up = chance(50);
    const bool escape = chance(50);
    // Up and Down step the part the caret is on: a click into the field's middle (after a drag, say)
    // left it on the month, and the person who means the day puts it there first, with a click.
    const bool onTheDay = static_cast<DayPicker*>(box.field.data())->currentSection() == QDateTimeEdit::DaySection;
    if (!onTheDay)
        clickIntoBox(box, true);
    step(u"the day of "_s + box.name + (onTheDay ? QString() : u" clicked on and"_s)
        + (up ? u" stepped up "_s : u" stepped down "_s) + QString::number(steps) + u" times, then "_s
        + (escape ? u"Escape"_s : u"Tab"_s));
    const Library before = lib();
    for (int i = 0; i < steps; ++i)
        Typist::press(up ? Qt::Key_Up : Qt::Key_Down, 150);
    if (!(lib() == before))
        fail(u"stepping the day of "_s + box.name + u" wrote it before the field was left: "_s
            + Census::changeOf(before, lib()).said());
    const QDate to(from.year(), from.month(), std::clamp(from.day() + (up ? steps : -steps), 1, from.daysInMonth()));
    if (escape) {
        const qint64 at = m_reader.ear().now();
        Typist::key(QApplication::focusWidget(), Qt::Key_Escape);
        if (!showsDay(box, from))
            fail(u"Escape after stepping the day of "_s + box.name + u" left \u00AB"_s + m_reader.text(heardAt(box))
                + u"\u00BB in it, not the day it had"_s);
        // A day that stood at its month's end, stepped on, never changed: nothing to put back.
        if (to != from)
            expectSaid({ saidAs(box, from.toString(Qt::ISODate)) }, Heard::Match::within, false, box.key,
                u"Escape after stepping the day of "_s + box.name + u", which puts back the day it had,"_s, at);
        return;
    }
    Typist::key(QApplication::focusWidget(), Qt::Key_Tab);
    expect(box).kept = { to.toString(Qt::ISODate) };
}

// Whether the words name the day in full, as a person says it: its weekday, its day of the month,
// its month and its year, in the field's language.
bool namesDay(const QString& said, const QDate& day, const QLocale& locale)
{
    return saidWithin(said, locale.dayName(day.dayOfWeek(), QLocale::LongFormat))
        && saidWithin(said, locale.monthName(day.month(), QLocale::LongFormat))
        && saidWithin(said, QString::number(day.day())) && saidWithin(said, QString::number(day.year()));
}

// The days of the open calendar as a screen reader reads them, beside the person's own reckoning of
// the month it shows: a table named by the month, seven columns headed by the weekdays in the order
// of the week, and rows of weeks whose every day is the one after the day before it, from the week
// the month begins in (or the one before it) to past the month's end; among the table's children the
// same days, in the same order.
void WaysInAtRandom::checkCalendarDays(const Box& box, QWidget* popup, const QDate& shown)
{
    auto* view = popup->findChild<QAbstractItemView*>();
    if (!view || !shown.isValid() || !m_noReader.isEmpty())
        return;
    const QString table = ScreenReader::pathOf(view);
    const QLocale locale = box.field->locale();
    const QString what = u"the calendar of "_s + box.name + u" on "_s + locale.toString(shown, u"MMMM yyyy"_s);
    const QString name = m_reader.nameAt(table);
    if (!saidWithin(name, locale.standaloneMonthName(shown.month(), QLocale::LongFormat))
        || !saidWithin(name, QString::number(shown.year())))
        fail(what + u": its table of days is named \u201C"_s + name + u"\u201D"_s);
    const int columns = m_reader.tableCount(table, u"NColumns"_s);
    const int rows = m_reader.tableCount(table, u"NRows"_s);
    if (columns != 7 || rows < 5) {
        fail(what + u": its table of days has "_s + QString::number(rows) + u" rows and "_s + QString::number(columns)
            + u" columns"_s);
        return;
    }
    // The weekday over the first column, and each column's the day after the one before.
    int firstWeekday = 0;
    const QString firstColumn = m_reader.columnDescription(table, 0);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if (saidWithin(firstColumn, locale.dayName(weekday, QLocale::LongFormat)))
            firstWeekday = weekday;
    }
    for (int column = 1; column < 7 && firstWeekday; ++column) {
        const QString heading = m_reader.columnDescription(table, column);
        const QString weekday = locale.dayName((firstWeekday - 1 + column) % 7 + 1, QLocale::LongFormat);
        if (!saidWithin(heading, weekday)) {
            fail(what + u": column "_s + QString::number(column + 1) + u" is headed \u201C"_s + heading
                + u"\u201D, where "_s + weekday + u" follows the column before"_s);
            return;
        }
    }
    if (!firstWeekday) {
        fail(what + u": its first column is headed \u201C"_s + firstColumn + u"\u201D, which names no weekday"_s);
        return;
    }
    const QDate first(shown.year(), shown.month(), 1);
    QDate start = first.addDays(-((first.dayOfWeek() - firstWeekday + 7) % 7));
    const QString corner = m_reader.cellNameAt(table, 0, 0);
    if (!namesDay(corner, start, locale) && !namesDay(corner, start.addDays(-7), locale)) {
        fail(what + u": its first day is named \u201C"_s + corner
            + u"\u201D, where the first week is that of the 1st, from "_s
            + locale.toString(start, u"dddd, d MMMM yyyy"_s) + u", or the one before it"_s);
        return;
    }
    if (!namesDay(corner, start, locale))
        start = start.addDays(-7);
    if (start.addDays(7 * rows - 1) < first.addMonths(1).addDays(-1))
        fail(what + u": its "_s + QString::number(rows) + u" weeks from "_s + locale.toString(start, u"d MMMM"_s)
            + u" end before the month does"_s);
    for (int row = 1; row < rows; ++row) {
        const int column = pick(7);
        const QDate day = start.addDays(7 * row + column);
        const QString said = m_reader.cellNameAt(table, row, column);
        if (!namesDay(said, day, locale)) {
            fail(what + u": the day in row "_s + QString::number(row + 1) + u", column "_s + QString::number(column + 1)
                + u" is named \u201C"_s + said + u"\u201D, where it is "_s
                + locale.toString(day, u"dddd, d MMMM yyyy"_s));
            return;
        }
    }
    // Its children: the days among them (each naming a month) one after the other, every day of the
    // table once.
    QStringList months;
    for (QDate day = start; day <= start.addDays(7 * rows - 1); day = day.addMonths(1))
        months.append(locale.monthName(day.month(), QLocale::LongFormat));
    months.append(locale.monthName(start.addDays(7 * rows - 1).month(), QLocale::LongFormat));
    QDate next = start;
    for (const QString& child : m_reader.childrenAt(table)) {
        const QString said = m_reader.nameAt(child);
        if (std::none_of(months.begin(), months.end(), [&said](const QString& m) { return saidWithin(said, m); }))
            continue;
        if (!namesDay(said, next, locale)) {
            fail(what + u": the day among its children after "_s
                + (next == start ? u"the weekdays"_s : locale.toString(next.addDays(-1), u"d MMMM"_s))
                + u" is named \u201C"_s + said + u"\u201D, where it is "_s
                + locale.toString(next, u"dddd, d MMMM yyyy"_s));
            return;
        }
        next = next.addDays(1);
    }
    if (next != start.addDays(7 * rows))
        fail(what + u": its children name "_s + QString::number(start.daysTo(next)) + u" days, where its table holds "_s
            + QString::number(7 * rows));
}

// While the calendar is open, a screen reader finds it, named, among the program's windows or under
// the field that opened it, and the day its keys are on (`on`) named.
void WaysInAtRandom::checkCalendarHeard(const Box& box, QWidget* popup, const QDate& on)
{
    const QString path = ScreenReader::pathOf(popup);
    const QString what = u"the calendar of "_s + box.name + u", open,"_s;
    if (!m_reader.childrenAt(ScreenReader::root()).contains(path)
        && !m_reader.childrenAt(ScreenReader::pathOf(box.field.data())).contains(path))
        fail(what + u" is neither among the program's windows nor under its field on the accessibility bus"_s);
    if (m_reader.nameAt(path).isEmpty())
        fail(what + u" has no name on the accessibility bus"_s);
    QWidget* inside = popup->focusWidget() ? popup->focusWidget() : popup;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(inside);
    QAccessibleInterface* day = accessible ? accessible->focusChild() : nullptr;
    const QString said = m_reader.nameAt(ScreenReader::pathOf(day ? day : accessible));
    if (said.isEmpty())
        fail(what + u" is on a day that has no name on the accessibility bus"_s);
    else if (on.isValid() && !namesDay(said, on, box.field->locale()))
        fail(what + u" is on \u201C"_s + said + u"\u201D, where its keys are on "_s
            + box.field->locale().toString(on, u"dddd, d MMMM yyyy"_s));
}

void WaysInAtRandom::openCalendar(const Box& box)
{
    auto* picker = qobject_cast<DayPicker*>(box.field.data());
    const QDate from = QDate::fromString(expect(box).kept.value(0), Qt::ISODate);
    QDate to = from;
    QList<CalendarKey> keys;
    QStringList said;
    for (int i = pick(5); i > 0; --i) {
        keys.append(calendarKeys().at(pick(int(calendarKeys().size()))));
        to = to.addDays(keys.last().days).addMonths(keys.last().months);
        said.append(keys.last().name);
    }
    const bool choose = chance(60);
    const QString end = choose ? u"Return"_s : u"Escape"_s;
    const int way = pick(3);
    const QString opener = way == 0 ? u"F4"_s : way == 1 ? u"Alt+Down"_s : u"a click on its arrow"_s;
    step(u"the calendar of "_s + box.name + u" opened by "_s + opener + u", keys "_s
        + (said.isEmpty() ? u"none"_s : said.join(u' ')) + u", "_s + end);
    const Library before = lib();
    if (way == 0)
        Typist::press(Qt::Key_F4, 300);
    else if (way == 1)
        Typist::press(Qt::Key_Down, 300, Qt::AltModifier);
    else
        QTest::mouseClick(picker, Qt::LeftButton, {}, arrowOf(picker));
    Typist::settle();
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup || !QTest::qWaitForWindowExposed(popup, kPatientMs)) {
        // Whatever the key did instead is told once, here, and not again when the day is read back.
        fail(opener + u" in "_s + box.name + u" opened no calendar"_s
            + (heldBy(box) != from.toString(Qt::ISODate) ? u", and put "_s + heldBy(box) + u" in it"_s : QString()));
        expect(box).kept.prepend(heldBy(box));
        return;
    }
    checkCalendarHeard(box, popup, from);
    checkCalendarDays(box, popup, from);
    for (const CalendarKey& k : keys) {
        Typist::press(k.key, 200);
        if (!(lib() == before))
            fail(u"the calendar of "_s + box.name + u" wrote the day at the key "_s + k.name + u": "_s
                + Census::changeOf(before, lib()).said());
        if (!showsDay(box, from))
            fail(u"the calendar of "_s + box.name + u" put \u00AB"_s + m_reader.text(heardAt(box))
                + u"\u00BB in the field at the key "_s + k.name);
    }
    if (!keys.isEmpty() && popup->isVisible())
        checkCalendarHeard(box, popup, to);
    Typist::press(choose ? Qt::Key_Return : Qt::Key_Escape, 300);
    Typist::closePopups();
    Typist::settle();
    if (choose && from.isValid()) {
        // The day chosen replaces whatever text the field held.
        touched(box.key);
        Expect& e = expect(box);
        e.kept = { to.toString(Qt::ISODate) };
        e.pending.reset();
        e.typingDate = false;
        e.reason.clear();
    }
    if (!showsDay(box, choose ? to : from))
        fail(end + u" in the calendar of "_s + box.name + u" left \u00AB"_s + m_reader.text(heardAt(box))
            + u"\u00BB in the field, where the day "_s + (choose ? u"chosen"_s : u"it had"_s) + u" is "_s
            + (choose ? to : from).toString(u"d MMM yyyy"_s));
}

} // namespace WaysIn

} // namespace
