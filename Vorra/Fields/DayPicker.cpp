#include "DayPicker.h"

#include "EscapeKey.h"

#include "DayText.h"
#include "EditingSpan.h"
#include "FieldRefusal.h"

#include "Accessibility/BusEdits.h"
#include "Presses/KeyText.h"
#include "Presses/PressWatch.h"
#include "Presses/Refusals.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

DayPicker::DayPicker(QWidget* parent)
    : QDateEdit(parent)
    , m_refusal(new FieldRefusal(this, this))
    , m_span(new EditingSpan(lineEdit()))
    , m_typing(this, lineEdit(), m_refusal)
    , m_holding(this, m_typing, m_refusal)
    , m_brought(this, lineEdit(), m_refusal, m_typing, m_holding)
    , m_calendar(this, m_holding)
{
    PressWatch::watch();
    BusEdits::judgeEdits(this);
    // Left (another control of the window, or the field gone from the screen while its window was
    // behind): what the field holds is reported.
    m_span->setHeldThroughClick([this] { return m_typing.makesNoDay(); });
    // A text from outside that it refuses (a screen reader's) is left as the field goes from the
    // screen.
    m_refusal->setLetsGo([this] { return m_span->isEditing(); }, [this] { m_holding.settle(); });
    connect(m_span, &EditingSpan::editingChanged, &m_holding, [this](bool editing) {
        if (!editing)
            m_holding.settle();
    });
    setLocale(QLocale::c());
    setDisplayFormat(DayText::displayFormat());
    // The look of a field with an arrow that opens a calendar; the calendar is DayCalendar's.
    setCalendarPopup(true);
    setFont(Theme::Typo::body());
    setMaximumWidth(130);
    setDate(Day::today().date().date());
    m_holding.start();
    connect(&m_holding, &DayHolding::chosen, this,
        [this](const QDate& chosen) { emit dayChosen(Day(chosen.year(), chosen.month(), chosen.day())); });
    lineEdit()->installEventFilter(this);
    lineEdit()->setAcceptDrops(true);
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
    m_holding.give(day.date().date());
}

void DayPicker::paste()
{
    m_brought.paste();
}

void DayPicker::copy()
{
    lineEdit()->copy();
}

void DayPicker::takeText(const QString& text)
{
    m_brought.takeText(text);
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
    if (m_holding.holds() && m_span->isEditing()) {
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
    if (m_typing.isTyping()) {
        QApplication::sendEvent(lineEdit(), event);
        QWidget::focusInEvent(event);
        return;
    }
    QDateEdit::focusInEvent(event);
}

bool DayPicker::event(QEvent* event)
{
    if (m_holding.takesEvent(event))
        return true;
    if (event->type() == QEvent::ShortcutOverride && takesShortcut(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // The date edit hands an input method's text to its box straight away, as text of its own.
    if (event->type() == QEvent::InputMethod) {
        inputMethodEvent(static_cast<QInputMethodEvent*>(event));
        return true;
    }
    return QDateEdit::event(event);
}

bool DayPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && m_brought.takes(event))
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
    m_typing.showAgain();
}

void DayPicker::paintEvent(QPaintEvent* event)
{
    QDateEdit::paintEvent(event);
    if (!m_typing.isRefused())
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

DayKeys::Held DayPicker::held() const
{
    return { m_holding.holds(), m_typing.isTyping(), m_typing.makesNoDay(), EscapeKey::putsBackIn(this) };
}

bool DayPicker::takesShortcut(const QKeyEvent& key)
{
    switch (DayKeys::beforeShortcut(key, held())) {
    case DayKeys::BeforeShortcut::leaves:
        return false;
    case DayKeys::BeforeShortcut::takes:
        return true;
    case DayKeys::BeforeShortcut::reports:
        m_holding.settle();
        return false;
    }
    return false;
}

void DayPicker::keyPressEvent(QKeyEvent* event)
{
    if (takesKey(*event)) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DayPicker::takesKey(const QKeyEvent& key)
{
    switch (DayKeys::doesOf(key, held())) {
    case DayKeys::Does::passes:
        return false;
    case DayKeys::Does::types:
        m_typing.type(KeyText::of(key));
        return true;
    case DayKeys::Does::ignores:
        return true;
    case DayKeys::Does::erases:
        m_typing.erase();
        return true;
    case DayKeys::Does::pastes:
        paste();
        return true;
    case DayKeys::Does::opens:
        m_calendar.open();
        return true;
    case DayKeys::Does::putsBack:
        return m_holding.putBack();
    case DayKeys::Does::steps:
        m_holding.hold();
        return false; // the date edit steps the day, held (stepBy)
    case DayKeys::Does::movesPart:
        m_holding.hold();
        movePart(key.key() == Qt::Key_Right ? 1 : -1);
        return true;
    case DayKeys::Does::moves:
        m_holding.hold();
        return false;
    case DayKeys::Does::refuses:
        m_typing.refuse();
        return true;
    case DayKeys::Does::stays:
        return true;
    case DayKeys::Does::ends:
        m_holding.settle();
        return false;
    }
    return false;
}

void DayPicker::movePart(int by)
{
    const int at = currentSectionIndex() + by;
    if (at >= 0 && at < sectionCount()) {
        setCurrentSectionIndex(at);
        setSelectedSection(currentSection());
    }
}

void DayPicker::inputMethodEvent(QInputMethodEvent* event)
{
    // What an input method commits is typed text, each character read as the key that brings it,
    // whatever else the event carries; what it is still composing is no text yet. None of it reaches
    // the date edit, which would read its box as a day of its own and report it.
    const QList<uint> characters = event->commitString().toUcs4();
    for (const char32_t c : characters)
        m_typing.type(QString::fromUcs4(&c, 1));
    event->accept();
}

void DayPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_calendar.onArrow(event->position().toPoint())) {
        event->accept();
        m_calendar.open();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void DayPicker::stepBy(int steps)
{
    m_holding.holdStep();
    QDateEdit::stepBy(steps);
}

void DayPicker::contextMenuEvent(QContextMenuEvent* event)
{
    // Copy, a paste read whole, and Select All: the field's text is one day.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copying = menu->addAction(u"&Copy"_s, this, &DayPicker::copy);
    copying->setShortcut(QKeySequence::Copy);
    copying->setEnabled(lineEdit()->hasSelectedText());
    QAction* pasting = menu->addAction(u"&Paste"_s, this, &DayPicker::paste);
    pasting->setShortcut(QKeySequence::Paste);
    pasting->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu->addSeparator();
    QAction* all = menu->addAction(u"Select All"_s, lineEdit(), &QLineEdit::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                  : mapToGlobal(QPoint(width() / 2, height() / 2));
    menu->popup(at);
    event->accept();
}
