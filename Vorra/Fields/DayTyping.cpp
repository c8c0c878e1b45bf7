#include "DayTyping.h"

#include "FieldRefusal.h"

#include "Accessibility/BusEdits.h"
#include "Presses/Refusals.h"

#include "Support/UnseenText.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QValidator>

DayTyping::DayTyping(QDateTimeEdit* field, QLineEdit* box, FieldRefusal* refusal)
    : m_field(field)
    , m_box(box)
    , m_refusal(refusal)
{
}

void DayTyping::type(const QString& key)
{
    // What no one sees (a zero-width space, a joiner) is no part of a date: a key that brings only
    // that changes nothing, and ends nothing.
    const QString text = UnseenText::withoutUnseen(key);
    if (text.isEmpty())
        return;
    if (!isTyping()) {
        m_keys.from = m_field->currentSectionIndex();
        m_keys.over = m_field->date();
    }
    const QString typed = m_keys.keys + text;
    // Every key is taken, whether or not it still fits a date: the keys are read, and refused, as a
    // whole (a «2» dropped from «32/01/2026» would leave 3 Jan 2026). A separator before anything is
    // typed begins nothing.
    if (m_keys.whole || typed.front().isLetterOrNumber())
        show(typed);
}

void DayTyping::erase()
{
    if (!m_keys.keys.isEmpty())
        show(m_keys.keys.chopped(1));
}

void DayTyping::setWhole(const QString& text)
{
    if (!isTyping())
        m_keys.over = m_field->date();
    m_keys.from = DayText::dayPart;
    m_keys.whole = true;
    show(text);
}

void DayTyping::show(const QString& typed)
{
    m_keys.keys = typed;
    m_field->update();
    if (!isTyping()) {
        stop();
        // Every key taken back: the day the field had, with the part the typing began in selected.
        m_field->setDate(m_keys.over);
        m_field->setCurrentSectionIndex(m_keys.from);
        m_field->setSelectedSection(m_field->currentSection());
        return;
    }
    // A click anywhere, or the window closing, ends the typing before it acts.
    m_follow();
    const DayText::Typing::Shown typing = m_keys.shown(DayText::shown(m_keys.over).split(u' '));
    m_at = typing.at;
    m_refused = typing.refused;
    showText(typing.text, typing.caret);
}

void DayTyping::showText(const QString& text, int caret)
{
    const QSignalBlocker quiet(m_box);
    if (m_box->text() != text) {
        const QValidator* validator = m_box->validator();
        m_box->setValidator(nullptr);
        m_box->setText(text);
        m_box->setValidator(validator);
    }
    m_box->setCursorPosition(caret);
    followRefusal();
}

void DayTyping::showAgain()
{
    if (!isTyping())
        return;
    const bool refused = m_refused;
    show(m_keys.keys);
    m_refused = refused;
    followRefusal();
}

void DayTyping::stop()
{
    m_keys.keys.clear();
    m_keys.whole = false;
    m_refused = false;
    m_follow();
    followRefusal();
    m_field->update();
}

void DayTyping::end()
{
    if (!isTyping())
        return;
    const std::optional<QDate> typed = day();
    const QString reason = refusal();
    stop();
    // The day the keys make, or the day the field had shown again, and said.
    m_field->setDate(typed.value_or(m_keys.over));
    if (m_field->hasFocus()) {
        m_field->setCurrentSectionIndex(m_at);
        m_field->setSelectedSection(m_field->currentSection());
    }
    if (!typed)
        m_refusal->kept(reason, DayText::shown(m_keys.over));
}

QString DayTyping::refusal() const
{
    return m_keys.refusal(DayText::shown(m_keys.over));
}

void DayTyping::followRefusal()
{
    const QString reason = refusal();
    Refusals::set(m_field, reason);
    m_refusal->show(m_refused ? reason : QString());
    // A screen reader's edit that leaves the field showing a text it refuses is answered as refused.
    BusEdits::setRefused(m_field, m_refused && !reason.isEmpty());
}

void DayTyping::refuse()
{
    // No such day: what would act records nothing with the day the field had, and the field says so.
    m_refused = true;
    followRefusal();
    m_refusal->insist();
    m_field->update();
}
