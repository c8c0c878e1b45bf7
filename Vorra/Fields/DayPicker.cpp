#include "DayPicker.h"

#include "CalendarPopUp.h"
#include "FieldRefusal.h"
#include "TypingEnd.h"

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
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QValidator>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

enum Part { dayPart, monthPart, yearPart, parts };

// What a key does to the keys typed into the field.
enum class KeyRole {
    types, // a character: typed on
    erases, // Backspace: takes the last key typed back
    modifies, // a modifier pressed on its own (Shift before a capital): nothing yet
    ends, // any other key: the typing ends before it acts
};

bool isReturn(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

KeyRole roleOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const QString text = event.text();
    if ((modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && text.size() == 1 && text.front().isPrint()
        && !isReturn(event))
        return KeyRole::types;
    if (modifiers == Qt::NoModifier && event.key() == Qt::Key_Backspace)
        return KeyRole::erases;
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
        return KeyRole::modifies;
    default:
        return KeyRole::ends;
    }
}

// The runs of digits and of letters in what was typed; whether it ends after a separator, where
// the next part begins.
QStringList runsOf(const QString& typed, bool& open)
{
    QStringList runs;
    QString run;
    open = false;
    for (const QChar c : typed) {
        const bool joins = !run.isEmpty() && (c.isDigit() == run.back().isDigit()) && c.isLetterOrNumber();
        if (!joins && !run.isEmpty()) {
            runs.append(run);
            run.clear();
        }
        if (c.isLetterOrNumber())
            run.append(c);
    }
    if (!run.isEmpty())
        runs.append(run);
    else
        open = !typed.isEmpty();
    return runs;
}

// The month a run begins to name (a number, or the start of its English name), 0 for none.
int monthOf(const QString& run)
{
    if (run.front().isDigit()) {
        const int month = run.size() <= 2 ? run.toInt() : 0;
        return month >= 1 && month <= 12 ? month : 0;
    }
    for (int month = 1; month <= 12; ++month) {
        const QString name = QLocale::c().monthName(month, QLocale::LongFormat);
        if (run.size() <= name.size() && name.startsWith(run, Qt::CaseInsensitive))
            return month;
    }
    return 0;
}

// The date the runs make when the first stands for `from`, the parts not typed taken from `base`:
// none when a run fits no part, or when they end on a separator after the year (nothing follows a
// whole date); an invalid date for a day the month does not have (31 Jun). `whole` is false while a
// part is still being typed: a day or month of «0» as the last key (on the way to «05»), a year of
// one or three digits. A year of two digits is the one Day::fullYear reads near today.
std::optional<QDate> dateOf(const QStringList& runs, bool open, int from, const QDate& base, bool& whole)
{
    whole = true;
    if (from + runs.size() + (open ? 1 : 0) > parts)
        return std::nullopt;
    int day = base.day();
    int month = base.month();
    int year = base.year();
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QString& run = runs.at(i);
        const bool last = i + 1 == runs.size() && !open;
        switch (from + int(i)) {
        case dayPart:
            if (!run.front().isDigit() || run.size() > 2 || run.toInt() > 31)
                return std::nullopt;
            if (run.toInt() > 0)
                day = run.toInt();
            else if (run.size() == 1 && last)
                whole = false;
            else
                return std::nullopt;
            break;
        case monthPart:
            if (run == u"0"_s && last)
                whole = false;
            else if (!(month = monthOf(run)))
                return std::nullopt;
            break;
        case yearPart:
            if (!run.front().isDigit() || run.size() > 4)
                return std::nullopt;
            if (run.size() == 2)
                year = int(Day::fullYear(run.toInt(), Day::today()));
            else if (run.size() == 4)
                year = run.toInt();
            else
                whole = false;
            break;
        }
    }
    return QDate(year, month, day);
}

} // namespace

DayPicker::DayPicker(QWidget* parent)
    : QDateEdit(parent)
    , m_refusal(new FieldRefusal(this, this))
{
    Refusals::watchPresses();
    setLocale(QLocale::c());
    setDisplayFormat(QStringLiteral("d MMM yyyy"));
    setCalendarPopup(true);
    CalendarPopUp::attach(this);
    setFont(Theme::Typo::body());
    setMaximumWidth(130);
    setDate(Day::today().date().date());
    m_chosen = date();
    // Return tells the date again: only a day other than the one the field had is reported.
    connect(this, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (!date.isValid() || date == m_chosen)
            return;
        m_chosen = date;
        emit dayChosen(Day(date.year(), date.month(), date.day()));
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
    // The keyboard gone to another window or a pop-up is not the person leaving the field: the keys
    // typed stay as typed, neither read nor tidied (the date edit would read them as a date of its
    // own), until the keyboard comes back or goes to another control of this window.
    // Keys that make no day, taken from by a click on a button, stay until the press was judged:
    // when it is stopped the keyboard comes straight back; else the typing ends then.
    const Qt::FocusReason reason = event->reason();
    const bool refusedKeys = reason == Qt::MouseFocusReason && isTyping() && !typedDay();
    if (isTyping() && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || refusedKeys)) {
        QApplication::sendEvent(lineEdit(), event);
        QWidget::focusOutEvent(event);
        if (refusedKeys) {
            QTimer::singleShot(0, this, [this] {
                if (!hasFocus())
                    endTyping();
            });
        }
        return;
    }
    endTyping();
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

std::optional<DayPicker::Reading> DayPicker::read(const QString& typed) const
{
    Reading reading;
    const QStringList runs = runsOf(typed, reading.open);
    // Read from the part the typing began in; what fits no date there (a whole date begun in the
    // year, a day begun in the month) is read from the day on.
    reading.from = m_typedFrom;
    std::optional<QDate> date = dateOf(runs, reading.open, reading.from, m_typedOver, reading.whole);
    if (!date && reading.from != dayPart)
        date = dateOf(runs, reading.open, reading.from = dayPart, m_typedOver, reading.whole);
    if (!date)
        return std::nullopt;
    reading.reached = reading.from + int(runs.size());
    reading.date = *date;
    return reading;
}

std::optional<QDate> DayPicker::typedDay() const
{
    const std::optional<Reading> reading = read(m_typed);
    if (!reading || !reading->date.isValid() || !reading->whole)
        return std::nullopt;
    return reading->date;
}

void DayPicker::showTyping(const QString& typed)
{
    const bool wasTyping = isTyping();
    m_typed = typed;
    m_refused = false;
    update();
    if (!isTyping()) {
        stopTyping();
        // Every key taken back: the day the field had, with the part the typing began in selected.
        setDate(m_typedOver);
        setCurrentSectionIndex(m_typedFrom);
        setSelectedSection(currentSection());
        return;
    }
    if (!wasTyping) {
        // A click anywhere, or the window closing, ends the typing before it acts.
        qApp->installEventFilter(this);
    }
    const std::optional<Reading> reading = read(typed);
    if (!reading) {
        showRefusedTyping(typed);
        return;
    }
    // The parts before the one the typing is read from, the keys as typed, then the parts they have
    // not reached as the field showed them: what the field shows, and what a screen reader reads,
    // is only what was typed, never a day made up on the way («20» of «2026» read as 2020).
    const QStringList shown = shownParts();
    QString text;
    for (int part = dayPart; part < reading->from; ++part)
        text += shown.value(part) + u' ';
    text += typed;
    const int caret = int(text.size());
    for (int part = reading->reached; part < parts; ++part)
        text += (part == reading->reached && reading->open ? QString() : u" "_s) + shown.value(part);
    m_typingAt
        = std::min<int>(yearPart, reading->open ? reading->reached : std::max(reading->from, reading->reached - 1));
    // A whole date that is no real day («29 Feb 2027», «31/6/2026»): no more keys make one of it.
    m_refused = reading->reached >= parts && reading->whole && !reading->open && !reading->date.isValid();
    showText(text, caret);
}

QStringList DayPicker::shownParts() const
{
    return locale().toString(m_typedOver, displayFormat()).split(u' ');
}

void DayPicker::showRefusedTyping(const QString& typed)
{
    // Keys that no more keys make a date of («32», «3x», «24 Nov 2026 5»): shown as typed after the
    // parts before the one they began in (none when they stand for more parts than are left, as a
    // whole date begun in the month does), and refused as they stand.
    bool open = false;
    const qsizetype runs = runsOf(typed, open).size();
    const int from = m_typedFrom + runs + (open ? 1 : 0) > parts ? int(dayPart) : m_typedFrom;
    const QStringList shown = shownParts();
    QString text;
    for (int part = dayPart; part < from; ++part)
        text += shown.value(part) + u' ';
    text += typed;
    m_typingAt = m_typedFrom;
    m_refused = true;
    update();
    showText(text, int(text.size()));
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
    m_typed.clear();
    m_refused = false;
    qApp->removeEventFilter(this);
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
    // Reported once, when the day differs from the one the field had; or that day shown again,
    // and said.
    setDate(day.value_or(m_typedOver));
    if (hasFocus()) {
        setCurrentSectionIndex(m_typingAt);
        setSelectedSection(currentSection());
    }
    if (!day)
        m_refusal->kept(reason, locale().toString(m_typedOver, displayFormat()));
}

namespace {

// Why keys that read as `date` (none when they fit no date; `whole` false while a part is still
// being typed) make no real day; `base` is the field's day, as an example of one.
QString noDayReason(const std::optional<QDate>& date, bool whole, const QString& typed, const QString& base)
{
    if (date && !whole)
        return u"Not a whole date: type it in full, such as "_s + base + u'.';
    if (date && !date->isValid())
        return u"There is no such day: "_s + typed.trimmed() + u'.';
    return u"Not a date: type one such as "_s + base + u'.';
}

} // namespace

QString DayPicker::refusal() const
{
    if (!isTyping() || typedDay())
        return {};
    const std::optional<Reading> reading = read(m_typed);
    return noDayReason(reading ? std::optional<QDate>(reading->date) : std::nullopt, !reading || reading->whole,
        m_typed, locale().toString(m_typedOver, displayFormat()));
}

std::optional<QDate> DayPicker::wholeDay(const QString& text, QString* reason) const
{
    bool open = false;
    bool wholeYear = true;
    const QStringList runs = runsOf(text.trimmed(), open);
    const std::optional<QDate> date
        = runs.isEmpty() || open ? std::nullopt : dateOf(runs, open, dayPart, this->date(), wholeYear);
    if (date && date->isValid() && wholeYear)
        return date;
    if (reason)
        *reason = noDayReason(date, wholeYear, text, locale().toString(this->date(), displayFormat()));
    return std::nullopt;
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
        const std::optional<QDate> day
            = drop->mimeData()->hasText() ? wholeDay(drop->mimeData()->text()) : std::nullopt;
        if (!day || drop->source() == lineEdit()) {
            drop->ignore();
            return true;
        }
        stopTyping();
        setFocus(Qt::OtherFocusReason);
        setDate(*day);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        QClipboard* clipboard = QApplication::clipboard();
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton || !clipboard->supportsSelection())
            return false;
        const QString text = clipboard->text(QClipboard::Selection);
        QString reason;
        if (text.trimmed().isEmpty()) {
            // nothing selected anywhere: nothing to paste
        } else if (const std::optional<QDate> day = wholeDay(text, &reason)) {
            stopTyping();
            setDate(*day);
        } else {
            m_refusal->kept(reason, locale().toString(date(), displayFormat()));
        }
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
    if (!isTyping() || typedDay())
        return false;
    const Qt::KeyboardModifiers shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!isReturn(key) && !(key.modifiers() & shortcut))
        return false;
    refuse();
    return true;
}

bool DayPicker::event(QEvent* event)
{
    if (event->type() == TypingEnd::eventType()) {
        endTyping();
        return true;
    }
    if (event->type() == Refusals::stoppedEventType()) {
        refuse();
        return true;
    }
    // A click anywhere ends the typing before it acts, but for one that would act on the day
    // from before while the keys make none: that one is stopped.
    if (event->type() == Refusals::PressComing::eventType()) {
        if (isTyping() && (typedDay() || !static_cast<Refusals::PressComing*>(event)->acts()))
            endTyping();
        return true;
    }
    // A shortcut (Ctrl+N, Ctrl+Q, a sheet's Ctrl+Return) acts only once the typing has ended, on the
    // day the keys make; Return on keys that make none is the field's.
    if (event->type() == QEvent::ShortcutOverride && isTyping()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (roleOf(*key) == KeyRole::ends) {
            if (refusesKey(*key)) {
                event->accept();
                return true;
            }
            endTyping();
        }
    }
    return QDateEdit::event(event);
}

void DayPicker::keyPressEvent(QKeyEvent* event)
{
    switch (roleOf(*event)) {
    case KeyRole::types: {
        if (!isTyping()) {
            m_typedFrom = currentSectionIndex();
            m_typedOver = date();
        }
        const QString typed = m_typed + event->text();
        // Every key is taken, whether or not it still fits a date: the keys are read, and refused,
        // as a whole (a «2» dropped from «32/01/2026» would leave 3 Jan 2026). A separator before
        // anything is typed begins nothing.
        if (typed.front().isLetterOrNumber())
            showTyping(typed);
        event->accept();
        return;
    }
    case KeyRole::erases:
        if (!isTyping())
            break;
        showTyping(m_typed.chopped(1));
        event->accept();
        return;
    case KeyRole::modifies:
        break;
    case KeyRole::ends:
        if (refusesKey(*event)) {
            event->accept();
            return;
        }
        endTyping();
        break;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const int at = currentSectionIndex() + (event->key() == Qt::Key_Right ? 1 : -1);
        if (at >= 0 && at < sectionCount()) {
            setCurrentSectionIndex(at);
            setSelectedSection(currentSection());
        }
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DayPicker::eventFilter(QObject* watched, QEvent* event)
{
    // While keys are typed, the whole program is watched: the window closing, and the keyboard
    // coming back from another window to another control of this one (a screen switched meanwhile)
    // end the typing before they act. A click anywhere (a button that takes no focus, a row of a
    // list, the calendar's button, or the field itself, where what is typed next begins in the part
    // clicked) comes as Refusals::PressComing.
    if (isTyping()) {
        const bool back = event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        const auto* focused = back ? qobject_cast<QWidget*>(watched) : nullptr;
        const bool elsewhere = focused && focused != this && focused != lineEdit() && focused->window() == window();
        if (elsewhere || (event->type() == QEvent::Close && watched == window()))
            endTyping();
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
        showTyping(m_typed);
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
    const QDate shown = day.date().date();
    if (shown == date())
        return;
    stopTyping(); // another record's day: what was typed belonged to the last
    const QSignalBlocker quiet(this);
    setDate(shown);
    m_chosen = date();
}

void DayPicker::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
