#include "CalendarPopUp.h"

#include "Accessibility/Accessible.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

CalendarPopUp::CalendarPopUp(QWidget* field)
    : QWidget(field, Qt::Popup)
    , m_field(field)
    , m_calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("calendarPopUp"));
    // A screen reader meets it as a dialog of the field's, named, whose days are named in full
    // (AccessibleDayGrid).
    Accessible::setRole(this, QAccessible::Dialog);
    setAccessibleName(QStringLiteral("Calendar"));
    // The field's look, type and locale reach the window it opens.
    setAttribute(Qt::WA_WindowPropagation);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_calendar);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setLocale(field->locale());
    nameControls();
    // A day chosen by Return or a double-click (activated), or by a click (clicked); the selection
    // moved by the keys or by digits typed is no choice.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate day) {
        close();
        emit chosen(day);
    });
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) {
        close();
        emit chosen(day);
    });
    // Escape reaches the calendar's table first, where a date being typed into the calendar would
    // take it for itself and leave the calendar open on the day typed.
    if (auto* table = m_calendar->findChild<QAbstractItemView*>())
        table->installEventFilter(this);
    m_calendar->installEventFilter(this);
}

void CalendarPopUp::nameControls()
{
    // Qt leaves the arrows and the year's box unnamed (the month's and the year's buttons say theirs).
    const std::pair<const char*, QString> names[] = {
        { "qt_calendar_prevmonth", QStringLiteral("Previous month") },
        { "qt_calendar_nextmonth", QStringLiteral("Next month") },
        { "qt_calendar_yearedit", QStringLiteral("Year") },
    };
    for (const auto& [control, name] : names) {
        if (auto* widget = m_calendar->findChild<QWidget*>(QLatin1String(control)))
            widget->setAccessibleName(name);
    }
    // Qt's interface of a spin box reads its step from a property named stepSize, which a spin box
    // lacks (its step is singleStep), and a screen reader's Increase then steps a tenth of the range:
    // the year's box says it steps a year.
    if (auto* year = m_calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"))) {
        year->setProperty("stepSize", year->singleStep());
        year->installEventFilter(this);
    }
}

void CalendarPopUp::open(const QDate& day, const QDate& earliest, const QDate& latest)
{
    m_calendar->setDateRange(earliest, latest);
    m_calendar->setSelectedDate(day);
    place();
    show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void CalendarPopUp::place()
{
    adjustSize();
    const QSize size = sizeHint();
    QPoint at = m_field->mapToGlobal(QPoint(0, m_field->height()));
    if (const QScreen* screen = m_field->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + size.height() > room.bottom())
            at.setY(m_field->mapToGlobal(QPoint(0, 0)).y() - size.height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        at.setY(std::max(at.y(), room.top()));
    }
    move(at);
}

bool CalendarPopUp::eventFilter(QObject* watched, QEvent* event)
{
    // The year's box goes with the keyboard (Return in it, the year taken): the keyboard goes back
    // to the days, where Qt leaves it to nothing.
    if (event->type() == QEvent::Hide && qobject_cast<QSpinBox*>(watched) && static_cast<QWidget*>(watched)->hasFocus())
        m_calendar->setFocus(Qt::OtherFocusReason);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool closes = key->matches(QKeySequence::Cancel) || key->key() == Qt::Key_F4
            || (key->key() == Qt::Key_Up && key->modifiers() == Qt::AltModifier);
        if (closes) {
            // Nothing was chosen: the field keeps its day.
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarPopUp::mousePressEvent(QMouseEvent* event)
{
    // A press outside closes the calendar; one on the field's arrow is not taken again as a press
    // that opens it.
    if (m_opener && m_opener(event->globalPosition().toPoint()))
        setAttribute(Qt::WA_NoMouseReplay);
    QWidget::mousePressEvent(event);
}
