#include "DayPicker.h"

#include "CalendarPopUp.h"
#include "DayKeys.h"
#include "DayText.h"
#include "EditingSpan.h"
#include "FieldRefusal.h"
#include "TypingEnd.h"

#include "Theme/BusEdits.h"
#include "Theme/Refusals.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QValidator>
#include <QWheelEvent>

#include <utility>

using namespace Qt::Literals::StringLiterals;

DayPicker::DayPicker(QWidget* parent)
    : QDateEdit(parent)
    , m_refusal(new FieldRefusal(this, this))
    , m_span(new EditingSpan(lineEdit()))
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
    // Assistive technology reads the field as one text: the part selected is said from here.
    connect(lineEdit(), &QLineEdit::selectionChanged, this, [this] {
        if (!QAccessible::isActive() || !hasFocus())
            return;
        const int start = lineEdit()->selectionStart();
        QAccessibleTextSelectionEvent event(this, start, start + int(lineEdit()->selectedText().size()));
        QAccessible::updateAccessibility(&event);
    });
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

std::optional<QDate> DayPicker::typedDay() const
{
    return m_typing.day();
}

std::optional<QDate> DayPicker::wholeDay(const QString& text, QString* reason) const
{
    return DayText::wholeDay(text, date(), shown(date()), reason);
}

QString DayPicker::shown(const QDate& date) const
{
    return locale().toString(date, displayFormat());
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

void DayPicker::takeText(const QString& text)
{
    takeWhole(text, Brought::set);
}

void DayPicker::takeWhole(const QString& text, Brought brought)
{
    QString reason;
    const std::optional<QDate> day = wholeDay(text, &reason);
    if (day) {
        choose(*day);
        return;
    }
    switch (brought) {
    case Brought::dropped:
        return; // the drop never lands
    case Brought::pasted:
        // A paste that brings no text changes nothing; any other is refused whole, said, and the
        // day the field shows is kept.
        if (!text.trimmed().isEmpty())
            m_refusal->kept(reason, shown(date()));
        return;
    case Brought::set:
        // Set by a screen reader: in the box as set, refused, the day the field had held under it.
        if (!isTyping())
            m_typing.over = date();
        m_typing.from = DayText::dayPart;
        m_typing.whole = true;
        showTyping(text);
        return;
    }
}

bool DayPicker::takesWhole(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->source() != lineEdit() && drag->mimeData()->hasText() && wholeDay(drag->mimeData()->text())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == lineEdit() || !drop->mimeData()->hasText() || !wholeDay(drop->mimeData()->text())) {
            drop->ignore();
            return true;
        }
        setFocus(Qt::OtherFocusReason);
        takeWhole(drop->mimeData()->text(), Brought::dropped);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        QClipboard* clipboard = QApplication::clipboard();
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton || !clipboard->supportsSelection())
            return false;
        takeWhole(clipboard->text(QClipboard::Selection), Brought::pasted);
        return true;
    }
    default:
        return false;
    }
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

void DayPicker::hold()
{
    if (!isTyping())
        return;
    m_holding = true;
    endTyping();
    followHolding();
}

void DayPicker::settle()
{
    endTyping();
    m_holding = false;
    report();
    followHolding();
}

bool DayPicker::putBack()
{
    const bool differs = isTyping() || date() != m_chosen;
    if (!differs) {
        m_holding = false;
        followHolding();
        return false;
    }
    stopTyping();
    m_holding = false;
    {
        const QSignalBlocker quiet(this);
        setDate(m_chosen);
    }
    setSelectedSection(currentSection());
    followHolding();
    return true;
}

void DayPicker::choose(const QDate& day)
{
    stopTyping();
    m_holding = false;
    setDate(day);
    report();
    followHolding();
}

void DayPicker::report()
{
    const QDate shownDay = date();
    if (!shownDay.isValid() || shownDay == m_chosen)
        return;
    m_chosen = shownDay;
    emit dayChosen(Day(shownDay.year(), shownDay.month(), shownDay.day()));
}

void DayPicker::followHolding()
{
    // While the field holds a day, the whole program is watched (eventFilter).
    if (holds() == m_watching)
        return;
    m_watching = holds();
    if (m_watching)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void DayPicker::stepBy(int steps)
{
    hold();
    m_holding = true;
    followHolding();
    QDateEdit::stepBy(steps);
}

bool DayPicker::onArrow(const QPoint& at) const
{
    // As the date edit draws itself with a calendar: a combo box's frame, field and arrow.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, at, this) == QStyle::SC_ComboBoxArrow;
}

void DayPicker::openCalendar()
{
    if (!m_calendar) {
        m_calendar = new CalendarPopUp(this);
        m_calendar->setOpener([this](const QPoint& global) { return onArrow(mapFromGlobal(global)); });
        connect(m_calendar, &CalendarPopUp::chosen, this, &DayPicker::choose);
    }
    hold();
    m_calendar->open(date(), minimumDate(), maximumDate());
}

bool DayPicker::event(QEvent* event)
{
    if (event->type() == TypingEnd::eventType()) {
        settle();
        return true;
    }
    if (event->type() == Refusals::stoppedEventType()) {
        refuse();
        return true;
    }
    // A click anywhere is the field left before it acts, but for one on the field itself, and one
    // that would act on the day from before while the keys make none: that one is stopped.
    if (event->type() == Refusals::PressComing::eventType()) {
        if (std::exchange(m_pressOnField, false))
            hold();
        else if (!(isTyping() && !typedDay() && static_cast<Refusals::PressComing*>(event)->acts()))
            settle();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const DayKeys::Own own = DayKeys::ownOf(*key);
        // The field's own keys reach it, Escape while it has something to put back.
        if (own == DayKeys::Own::putsBack ? holds() : own != DayKeys::Own::none) {
            event->accept();
            return true;
        }
        // A shortcut (Ctrl+N, Ctrl+Q, a sheet's Ctrl+Return) acts on the day the field holds, once
        // it is reported. On keys that make no day, Return is the field's; a shortcut is judged as
        // every press is (Refusals): stopped, or let pass where it acts on nothing the field holds.
        if (holds() && DayKeys::roleOf(*key) == DayKeys::Role::ends) {
            if (!(isTyping() && !typedDay())) {
                settle();
            } else if (DayKeys::isReturn(*key)) {
                event->accept();
                return true;
            }
        }
    }
    return QDateEdit::event(event);
}

void DayPicker::keyPressEvent(QKeyEvent* event)
{
    const DayKeys::Own own = DayKeys::ownOf(*event);
    if (own == DayKeys::Own::none ? takesTypingKey(*event) : takesOwnKey(*event, own)) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DayPicker::takesOwnKey(const QKeyEvent& key, DayKeys::Own own)
{
    switch (own) {
    case DayKeys::Own::none:
        return false;
    case DayKeys::Own::pastes:
        paste();
        return true;
    case DayKeys::Own::opens:
        openCalendar();
        return true;
    case DayKeys::Own::putsBack:
        return putBack();
    case DayKeys::Own::steps:
        hold();
        return false; // the date edit steps the day, held (stepBy)
    case DayKeys::Own::moves:
        hold();
        if (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) {
            const int at = currentSectionIndex() + (key.key() == Qt::Key_Right ? 1 : -1);
            if (at >= 0 && at < sectionCount()) {
                setCurrentSectionIndex(at);
                setSelectedSection(currentSection());
            }
            return true;
        }
        return false;
    }
    return false;
}

bool DayPicker::takesTypingKey(const QKeyEvent& key)
{
    switch (DayKeys::roleOf(key)) {
    case DayKeys::Role::types:
        typeKey(key.text());
        return true;
    case DayKeys::Role::erases:
        if (!isTyping())
            return false;
        if (!m_typing.keys.isEmpty())
            showTyping(m_typing.keys.chopped(1));
        return true;
    case DayKeys::Role::modifies:
        return false;
    case DayKeys::Role::ends:
        if (refusesKey(key)) {
            refuse();
            return true;
        }
        // On keys that make no day, a shortcut no one took has nothing to act on: the keys stay.
        if (isTyping() && !typedDay() && DayKeys::isShortcut(key))
            return true;
        settle();
        return false;
    }
    return false;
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

void DayPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onArrow(event->position().toPoint())) {
        event->accept();
        openCalendar();
        return;
    }
    QDateEdit::mousePressEvent(event);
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

bool DayPicker::eventFilter(QObject* watched, QEvent* event)
{
    // While the field holds a day, the whole program is watched: the window closing is the field left
    // before the window acts. A click anywhere comes as Refusals::PressComing, told here first
    // whether it is on the field itself (where what is typed next begins in the part clicked, and the
    // arrow opens the calendar on the day held).
    if (m_watching) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            auto* pressed = qobject_cast<QWidget*>(watched);
            m_pressOnField = pressed && (pressed == this || isAncestorOf(pressed));
        }
        if (type == QEvent::Close && watched == window())
            settle();
    }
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

void DayPicker::paste()
{
    takeWhole(QApplication::clipboard()->text(), Brought::pasted);
}

void DayPicker::copy()
{
    lineEdit()->copy();
}

void DayPicker::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
