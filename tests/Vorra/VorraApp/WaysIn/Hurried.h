#pragma once

// What a hurried person does on a place before anything else: the payment sheet's «Full balance»
// over a larger TDS, Return again and again or held, a refused text with Return held over it, a drag
// out of a box of several lines, decimals a draft's boxes do not keep, and a press at once.

#include "Bursts.h"
#include "Gestures.h"

namespace {

namespace WaysIn {

// What a hurried person does first: on the payment sheet, a TDS larger than the balance and «Full
// balance»; on the sheet its button opened, an amount and Return again and again or held; in a
// sheet, a text a box refuses and Return held over it; text dragged out of a box of several lines
// and called off; on a place with a record button, a number or a date typed, emptied, pasted or set
// by a screen reader, and a click on the button at once.
void WaysInAtRandom::hurry()
{
    if (m_where.records == Records::payment && chance(65))
        fullBalanceLink(true);
    if (openedByReturn() && chance(50)) {
        const int received = indexOf(u"MoneyField received #0"_s);
        if (received >= 0) {
            typeInto(received, u"100"_s);
            switch (pick(3)) {
            case 0:
                returnBurst(false);
                break;
            case 1:
                returnHeld();
                break;
            default:
                returnBurst(true);
                break;
            }
        }
    }
    if (m_where.records == Records::issue && chance(12)) {
        decimalsThenIssue();
        return;
    }
    if (m_where.sheet && chance(25))
        refusedThenHeld();
    if (chance(20))
        dragOutOfLines();
    if (!recordButton() || !chance(30) || m_over || m_boxes.isEmpty())
        return;
    QList<int> figures;
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i).kind != Kind::text && m_boxes.at(i).kind != Kind::code && m_boxes.at(i).kind != Kind::lines)
            figures.append(i);
    }
    if (figures.isEmpty())
        return;
    const int index = figures.at(pick(int(figures.size())));
    switch (pick(4)) {
    case 0:
        emptyBox(index);
        break;
    case 1:
        pasteInto(index);
        break;
    case 2:
        setThroughTheBus(index);
        break;
    default:
        typeInto(index);
        break;
    }
    clickRecord();
}

// Now and then, before anything else, a step few others come to: in a box of text, keys ending in
// a joiner, then Return; in a date, keys with one among them that brings nothing anyone sees (left
// by Tab, now and then), or its calendar opened.
void WaysInAtRandom::rareFirst()
{
    QList<int> texts;
    QList<int> days;
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i).kind == Kind::text)
            texts.append(i);
        else if (m_boxes.at(i).kind == Kind::day)
            days.append(i);
    }
    if (!texts.isEmpty() && chance(25))
        joinerThenReturn(texts.at(pick(int(texts.size()))));
    if (days.isEmpty() || m_over || !chance(50))
        return;
    refind();
    const int day = days.at(pick(int(days.size())));
    if (day >= m_boxes.size() || m_boxes.at(day).kind != Kind::day)
        return;
    if (chance(35)) {
        calendar(day);
        return;
    }
    const QList<Meant> dates = offered(traitsNow(m_boxes.at(day)));
    typeInto(day, withUnseenInside(dates.at(pick(int(dates.size()))).text, m_rng));
    if (!m_over && chance(50))
        pressTab();
}

// On a draft, the first line's quantity given more decimals than it keeps, then fewer, each left by
// Tab, its price too many, and then each emptied and the draft issued, as a person who tries what the
// boxes take does, a screen reader reading after each press.
void WaysInAtRandom::decimalsThenIssue()
{
    const int quantity = indexOf(u"QuantityField lineQuantity #0"_s);
    const int price = indexOf(u"MoneyField linePrice #0"_s);
    if (quantity < 0 || price < 0)
        return;
    for (const QString& text : { u"1.2345"_s, u"0.0004"_s, u"2.125"_s }) {
        typeInto(quantity, text);
        pressTab();
    }
    typeInto(price, u"486.0099"_s);
    pressTab();
    for (const int box : { quantity, price }) {
        if (m_over || !m_scope || !m_scope->isVisible())
            return;
        refind();
        emptyBox(box);
        clickRecord();
        pressTab();
    }
}

// In a sheet the person has read, a number box given a text it refuses, and Return held there until
// it repeats: the press is stopped for the box, which says why once, however many repeats come.
void WaysInAtRandom::refusedThenHeld()
{
    QList<int> figures;
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i).kind == Kind::money || m_boxes.at(i).kind == Kind::quantity
            || m_boxes.at(i).kind == Kind::rate)
            figures.append(i);
    }
    if (figures.isEmpty() || m_over)
        return;
    // This person has read the sheet first.
    if (const qint64 reading = m_shownAt < 0 ? 0 : kReadsMs - (m_reader.ear().now() - m_shownAt); reading > 0) {
        QTest::qWait(int(reading));
        Typist::keyboardClock() += quint64(reading);
    }
    const int index = figures.at(pick(int(figures.size())));
    typeInto(index, m_boxes.at(index).kind == Kind::rate ? u"84,12"_s : u"2e3"_s);
    returnHeld();
}

// Text dragged out of a box of several lines, quickly, and called off by Escape, where the place
// has one: the drag ends, and nothing is dropped.
void WaysInAtRandom::dragOutOfLines()
{
    const bool lines = std::any_of(m_boxes.begin(), m_boxes.end(), [](const Box& b) { return b.kind == Kind::lines; });
    if (!lines || m_over || m_boxes.size() < 2)
        return;
    int target = pick(int(m_boxes.size()));
    if (m_boxes.at(target).kind == Kind::lines)
        target = (target + 1) % int(m_boxes.size());
    if (m_boxes.at(target).edit)
        dragCalledOff(target, true);
}

} // namespace WaysIn

} // namespace
