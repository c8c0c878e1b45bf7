// The keys typed into a date field: read together, shown as typed, and refused whole.

#include "DayPicker.h"

#include "FieldRefusal.h"

#include "Theme/BusEdits.h"
#include "Theme/Refusals.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

std::optional<QDate> DayPicker::typedDay() const
{
    return m_typing.day();
}

std::optional<QDate> DayPicker::wholeDay(const QString& text, QString* reason) const
{
    return DayText::wholeDay(text, date(), shown(date()), reason);
}

void DayPicker::typeKey(const QString& text)
{
    if (!isTyping()) {
        m_typing.from = currentSectionIndex();
        m_typing.over = date();
    }
    const QString typed = m_typing.keys + text;
    // Every key is taken, whether or not it still fits a date: the keys are read, and refused, as a
    // whole (a «2» dropped from «32/01/2026» would leave 3 Jan 2026). A separator before anything is
    // typed begins nothing.
    if (m_typing.whole || typed.front().isLetterOrNumber())
        showTyping(typed);
}

void DayPicker::showTyping(const QString& typed)
{
    m_typing.keys = typed;
    update();
    if (!isTyping()) {
        stopTyping();
        // Every key taken back: the day the field had, with the part the typing began in selected.
        setDate(m_typing.over);
        setCurrentSectionIndex(m_typing.from);
        setSelectedSection(currentSection());
        return;
    }
    // A click anywhere, or the window closing, ends the typing before it acts.
    followHolding();
    const DayText::Typing::Shown typing = m_typing.shown(shown(m_typing.over).split(u' '));
    m_typingAt = typing.at;
    m_refused = typing.refused;
    showText(typing.text, typing.caret);
}

void DayPicker::showText(const QString& text, int caret)
{
    // Written past the date edit and its validator, which would read a half-typed text as a date
    // of their own («31 Jun» as 30 Jun).
    QLineEdit* box = lineEdit();
    const QSignalBlocker quiet(box);
    if (box->text() != text) {
        const QValidator* validator = box->validator();
        box->setValidator(nullptr);
        box->setText(text);
        box->setValidator(validator);
    }
    box->setCursorPosition(caret);
    followRefusal();
}

void DayPicker::stopTyping()
{
    m_typing.keys.clear();
    m_typing.whole = false;
    m_refused = false;
    followHolding();
    followRefusal();
    update();
}

void DayPicker::endTyping()
{
    if (!isTyping())
        return;
    const std::optional<QDate> day = typedDay();
    const QString reason = refusal();
    stopTyping();
    // The day the keys make, or the day the field had shown again, and said.
    setDate(day.value_or(m_typing.over));
    if (hasFocus()) {
        setCurrentSectionIndex(m_typingAt);
        setSelectedSection(currentSection());
    }
    if (!day)
        m_refusal->kept(reason, shown(m_typing.over));
}

QString DayPicker::refusal() const
{
    return m_typing.refusal(shown(m_typing.over));
}

void DayPicker::followRefusal()
{
    const QString reason = refusal();
    Refusals::set(this, reason);
    m_refusal->show(m_refused ? reason : QString());
    // A screen reader's edit that leaves the field showing a text it refuses is answered as refused.
    BusEdits::setRefused(this, m_refused && !reason.isEmpty());
}

void DayPicker::refuse()
{
    // No such day: what would act records nothing with the day the field had, and the field says so.
    m_refused = true;
    followRefusal();
    m_refusal->insist();
    update();
}

bool DayPicker::refusesKey(const QKeyEvent& key)
{
    return DayKeys::isReturn(key) && isTyping() && !typedDay();
}

void DayPicker::inputMethodEvent(QInputMethodEvent* event)
{
    // A character composed, or given by an input method, is a key typed.
    if (event->preeditString().isEmpty() && !event->commitString().isEmpty() && event->replacementLength() == 0) {
        for (const QChar c : event->commitString())
            typeKey(QString(c));
        event->accept();
        return;
    }
    QDateEdit::inputMethodEvent(event);
}
