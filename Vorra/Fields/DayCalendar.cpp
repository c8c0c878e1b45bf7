/*
 * Hit-tests the field's arrow through the style and opens a single reused pop-up, whose chosen day
 * goes straight to DayHolding::choose.
 */
#include "DayCalendar.h"

#include "CalendarPopUp.h"
#include "DayHolding.h"

#include <QDateTimeEdit>
#include <QStyleOptionComboBox>

DayCalendar::DayCalendar(QDateTimeEdit* field, DayHolding& holding)
    : m_field(field)
    , m_holding(holding)
{
}

bool DayCalendar::onArrow(const QPoint& at) const
{
    // As the date edit draws itself with a calendar: a combo box's frame, field and arrow.
    QStyleOptionComboBox option;
    option.initFrom(m_field);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return m_field->style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, at, m_field)
        == QStyle::SC_ComboBoxArrow;
}

void DayCalendar::open()
{
    if (!m_popUp) {
        m_popUp = new CalendarPopUp(m_field);
        // The point comes in global coordinates, while onArrow tests in the field's own.
        m_popUp->setOpener([this](const QPoint& global) { return onArrow(m_field->mapFromGlobal(global)); });
        QObject::connect(m_popUp, &CalendarPopUp::chosen, &m_holding, &DayHolding::choose);
    }
    // Must come before the date is read below, so that the calendar opens on the day the typed
    // keys make.
    m_holding.hold();
    m_popUp->open(m_field->date(), m_field->minimumDate(), m_field->maximumDate());
}
