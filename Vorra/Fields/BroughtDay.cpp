#include "BroughtDay.h"

#include "DayHolding.h"
#include "DayText.h"
#include "DayTyping.h"
#include "FieldRefusal.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QDropEvent>
#include <QLineEdit>
#include <QMouseEvent>

BroughtDay::BroughtDay(
    QDateTimeEdit* field, QLineEdit* box, FieldRefusal* refusal, DayTyping& typing, DayHolding& holding)
    : m_field(field)
    , m_box(box)
    , m_typing(typing)
    , m_holding(holding)
    , m_brought(box)
{
    // A whole real day is chosen at once, and anything else is refused whole, with the day kept said:
    // the one the keys typed make, which leaving the field will keep, or the field's.
    m_brought.setTakesWhole([this](const QString& text) { return wholeDay(text).has_value(); },
        [this, refusal](const QString& text) {
            QString reason;
            wholeDay(text, &reason);
            refusal->kept(reason, DayText::shown(m_typing.day().value_or(m_field->date())));
        });
    m_brought.setLands([this](const QString& text) { m_holding.choose(*wholeDay(text)); });
    m_brought.setJudgesPastes(true);
}

std::optional<QDate> BroughtDay::wholeDay(const QString& text, QString* reason) const
{
    const QDate day = m_field->date();
    return DayText::wholeDay(text, day, DayText::shown(day), reason);
}

void BroughtDay::paste()
{
    // A paste is a command, by its keys or a menu's Paste, and acts as every command does: on the day
    // the field holds once it is the date's. What was typed, or stepped to, is reported first, as a key
    // that ends the typing reports it, and the paste replaces it or, refused, keeps it; keys that make
    // no day stay, for the paste to replace or the person to mend. A clipboard that brings nothing a
    // person can see changes nothing, and ends nothing.
    const QString pasted = BroughtText::reading(QApplication::clipboard()->text(), BroughtText::Kind::value);
    if (!pasted.isEmpty() && !m_typing.makesNoDay())
        m_holding.settle();
    m_brought.paste();
}

void BroughtDay::takeText(const QString& text)
{
    // Nothing a person can see put in: nothing changes.
    if (BroughtText::changesNothingSeen(m_box->text(), text, -1, BroughtText::Kind::value))
        return;
    const QString read = BroughtText::reading(text, BroughtText::Kind::value);
    if (const std::optional<QDate> day = wholeDay(read)) {
        m_holding.choose(*day);
        return;
    }
    // In the box as set, refused, the day the field had held under it.
    m_typing.setWhole(read);
}

bool BroughtDay::takes(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // A value's box takes nothing as text.
        m_brought.drag(static_cast<QDropEvent*>(event), [event] { event->ignore(); });
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton
            || !QApplication::clipboard()->supportsSelection())
            return false;
        // The whole text takes the day's place or nothing does: the press places no caret, which
        // the date edit would take for a move out of the keys typed, reading them as a date of its
        // own («31 jun» as 30 Jun).
        if (event->type() == QEvent::MouseButtonRelease)
            m_brought.pasteSelection();
        return true;
    default:
        return false;
    }
}
