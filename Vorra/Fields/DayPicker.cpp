#include "DayPicker.h"

#include "Theme/Typo.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

DayPicker::DayPicker(QWidget* parent)
    : QDateEdit(parent)
{
    setLocale(QLocale::c());
    setDisplayFormat(QStringLiteral("d MMM yyyy"));
    setCalendarPopup(true);
    setFont(Theme::Typo::body());
    setMaximumWidth(130);
    setDate(Day::today().date().date());
    connect(this, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (date.isValid())
            emit dayChosen(Day(date.year(), date.month(), date.day()));
    });
    lineEdit()->installEventFilter(this);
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

void DayPicker::focusInEvent(QFocusEvent* event)
{
    m_typed.clear();
    QDateEdit::focusInEvent(event);
}

void DayPicker::focusOutEvent(QFocusEvent* event)
{
    m_typed.clear();
    QDateEdit::focusOutEvent(event);
}

namespace {

enum Part { dayPart, monthPart, yearPart, parts };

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
// none when a run fits no part, an invalid date for a day the month does not have (31 Jun).
std::optional<QDate> dateOf(const QStringList& runs, int from, const QDate& base)
{
    if (from + runs.size() > parts)
        return std::nullopt;
    int day = base.day();
    int month = base.month();
    int year = base.year();
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QString& run = runs.at(i);
        switch (from + int(i)) {
        case dayPart:
            if (!run.front().isDigit() || run.size() > 2 || run.toInt() > 31)
                return std::nullopt;
            if (run.toInt() > 0)
                day = run.toInt();
            break;
        case monthPart:
            if (!(month = monthOf(run)))
                return std::nullopt;
            break;
        case yearPart:
            if (!run.front().isDigit() || run.size() > 4)
                return std::nullopt;
            // Two digits are a year of this century; one or three, a year still being typed.
            if (run.size() == 2)
                year = 2000 + run.toInt();
            else if (run.size() == 4)
                year = run.toInt();
            break;
        }
    }
    return QDate(year, month, day);
}

} // namespace

bool DayPicker::showTyped(const QString& typed)
{
    bool open = false;
    const QStringList runs = runsOf(typed, open);
    // Read from the part the typing began in; what fits no date there (a whole date begun in the
    // year, a day begun in the month) is read from the day on.
    int from = m_typedFrom;
    std::optional<QDate> read = dateOf(runs, from, m_typedOver);
    if (!read && from != dayPart)
        read = dateOf(runs, from = dayPart, m_typedOver);
    if (!read)
        return false;
    // Until the keys make a real day, the field shows the day it had.
    const QDate shown = read->isValid() ? *read : m_typedOver;
    if (shown != date())
        setDate(shown);
    const int typing = std::min<int>(parts - 1, from + std::max<int>(0, int(runs.size()) - (open ? 0 : 1)));
    setCurrentSectionIndex(typing);
    setSelectedSection(currentSection());
    return true;
}

void DayPicker::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QString text = event->text();
    const bool typing = (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && text.size() == 1
        && text.front().isPrint() && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter;
    if (typing) {
        if (m_typed.isEmpty()) {
            m_typedFrom = currentSectionIndex();
            m_typedOver = date();
        }
        // A key that fits no date is refused, and stays in the field all the same.
        if (showTyped(m_typed + text))
            m_typed += text;
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
        m_typed.chop(1);
        if (!m_typed.isEmpty())
            showTyped(m_typed);
        event->accept();
        return;
    }
    // Shift pressed on its own for a capital letter is part of the typing.
    const bool modifierAlone = event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control
        || event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta || event->key() == Qt::Key_AltGr
        || event->key() == Qt::Key_CapsLock;
    if (!modifierAlone)
        m_typed.clear();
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
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        m_typed.clear(); // what is typed next begins in the part clicked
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
    m_typed.clear(); // another record's day: what was typed belonged to the last
    const QSignalBlocker quiet(this);
    setDate(shown);
}

void DayPicker::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
