#include "DayPicker.h"

#include "EditingSpan.h"
#include "FieldRefusal.h"

#include "Theme/BusEdits.h"
#include "Theme/Refusals.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

DayPicker::DayPicker(QWidget* parent)
    : QDateEdit(parent)
    , m_refusal(new FieldRefusal(this, this))
    , m_span(new EditingSpan(lineEdit()))
    , m_brought(lineEdit())
{
    Refusals::watchPresses();
    BusEdits::judgeEdits(this);
    // Left (another control of the window, or the field gone from the screen while its window was
    // behind): what the field holds is reported.
    m_span->setHeldThroughClick([this] { return isTyping() && !typedDay(); });
    connect(m_span, &EditingSpan::editingChanged, this, [this](bool editing) {
        if (!editing)
            settle();
    });
    setLocale(QLocale::c());
    setDisplayFormat(QStringLiteral("d MMM yyyy"));
    // The look of a field with an arrow that opens a calendar; the calendar is CalendarPopUp.
    setCalendarPopup(true);
    setFont(Theme::Typo::body());
    setMaximumWidth(130);
    setDate(Day::today().date().date());
    m_chosen = date();
    // A day set by anyone but the field itself is reported as a choice, unless the field holds a day
    // until it is left; Return tells the date again, and only a day other than the one the field had
    // is reported.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_holding)
            report();
    });
    lineEdit()->installEventFilter(this);
    lineEdit()->setAcceptDrops(true);
    takeWholeTexts();
    // Assistive technology reads the field as one text: the part selected is said from here.
    connect(lineEdit(), &QLineEdit::selectionChanged, this, [this] {
        if (!QAccessible::isActive() || !hasFocus())
            return;
        const int start = lineEdit()->selectionStart();
        QAccessibleTextSelectionEvent event(this, start, start + int(lineEdit()->selectedText().size()));
        QAccessible::updateAccessibility(&event);
    });
}

Day DayPicker::day() const
{
    const QDate d = date();
    return Day(d.year(), d.month(), d.day());
}

void DayPicker::setDay(const Day& day)
{
    const QDate shownDay = day.date().date();
    // The caller showing again the day the field reported or was given: what the person holds in
    // the field stays.
    if (shownDay == m_chosen && (holds() || shownDay == date()))
        return;
    // Another day: what the field held belonged to the last. Keys that make no day end as the field
    // left does, saying which day it kept.
    if (isTyping() && !typedDay())
        endTyping();
    stopTyping();
    m_holding = false;
    followHolding();
    const QSignalBlocker quiet(this);
    setDate(shownDay);
    m_chosen = date();
}

QString DayPicker::shown(const QDate& date) const
{
    return locale().toString(date, displayFormat());
}

bool DayPicker::focusNextPrevChild(bool next)
{
    // Tab leaves the field rather than stepping through its parts.
    return QWidget::focusNextPrevChild(next);
}

void DayPicker::focusOutEvent(QFocusEvent* event)
{
    // Not left (EditingSpan: the keyboard gone to another window or a pop-up, the calendar among
    // them, or taken by a click on a button from keys that make no day, until the press is judged):
    // what the field holds stays, the keys typed as typed, neither read nor tidied, as the date edit
    // would read them as a date of its own. Left, the field has reported what it held already.
    if (holds() && m_span->isEditing()) {
        QApplication::sendEvent(lineEdit(), event);
        QWidget::focusOutEvent(event);
        return;
    }
    QDateEdit::focusOutEvent(event);
}

void DayPicker::focusInEvent(QFocusEvent* event)
{
    // Back from another window, or from a press stopped for the keys: the keys typed are still
    // shown, and the date edit, which would show its day again, keeps them.
    if (isTyping()) {
        QApplication::sendEvent(lineEdit(), event);
        QWidget::focusInEvent(event);
        return;
    }
    QDateEdit::focusInEvent(event);
}

bool DayPicker::event(QEvent* event)
{
    if (takesHoldingEvent(event))
        return true;
    if (event->type() == QEvent::ShortcutOverride && takesShortcut(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QDateEdit::event(event);
}

bool DayPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (m_watching)
        watchProgram(watched, event);
    if (watched == lineEdit() && takesWhole(event))
        return true;
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Once the box has placed the caret where the click fell, the part under it is selected,
        // unless the press dragged out a selection of its own.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!lineEdit()->hasSelectedText())
                    setSelectedSection(currentSection());
            },
            Qt::QueuedConnection);
    }
    return QDateEdit::eventFilter(watched, event);
}

void DayPicker::showEvent(QShowEvent* event)
{
    QDateEdit::showEvent(event);
    // Shown again while keys are typed (its window restored): the keys as typed, not the day the
    // date edit shows again as it comes on screen.
    if (isTyping()) {
        const bool refused = m_refused;
        showTyping(m_typing.keys);
        m_refused = refused;
        followRefusal();
    }
}

void DayPicker::paintEvent(QPaintEvent* event)
{
    QDateEdit::paintEvent(event);
    if (!m_refused)
        return;
    // Keys that make no real day, refused: the outline other fields wear for a text they refuse.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::strokeInside(painter, QRectF(rect()), 2, Theme::color(Theme::brick, this), 1.4);
}

void DayPicker::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
