/*
 * Lets the user choose how receipt dates are read and what a distance unit is worth, both stored
 * in the business record. Each control writes its own field through
 * SettingsActions::changeBusiness, and refresh() carries the stored values back into the controls.
 * The constructor builds and connects the controls first and calls refresh() last, because
 * refresh() uses all three.
 */
#include "ReceiptsMileageSection.h"

#include "Accessibility/Accessible.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/SettingsActions.h"
#include "Fields/MoneyField.h"
#include "Fields/PopUpPicker.h"

#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

ReceiptsMileageSection::ReceiptsMileageSection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"Receipts and mileage"_s, parent)
    , m_dateOrder(new PopUpPicker(220))
    , m_rate(new MoneyField(u"INR"_s, u"0.00"_s))
    , m_unit(new PopUpPicker(100))
{
    setObjectName(u"receiptsMileageSection"_s);
    m_dateOrder->setObjectName(u"receiptDateOrder"_s);
    m_dateOrder->setAccessibleName(u"Dates on receipts read as"_s);
    // Each entry carries the order's raw value as its tag, which is what the handler below turns
    // back into a DateOrder. A tag that matches no order gives an empty optional, and nothing is
    // written.
    for (DateOrder order : allCases<DateOrder>())
        m_dateOrder->addTagged(title(order), rawValue(order));
    connect(m_dateOrder, &PopUpPicker::activated, this, [this] {
        if (const std::optional<DateOrder> order = fromRawValue<DateOrder>(m_dateOrder->currentTag()))
            SettingsActions::changeBusiness(
                this->model(), [&](Business& business) { business.receiptDateOrder = *order; });
    });
    addRow(u"Dates on receipts read as"_s, m_dateOrder, FormRow::Fit::leading);

    m_rate->setObjectName(u"mileageRate"_s);
    Accessible::setName(m_rate, u"Mileage rate"_s);
    m_rate->setFixedWidth(MoneyField::narrowest);
    connect(m_rate, &MoneyField::valueEdited, this, [this](qint64 minor) {
        SettingsActions::changeBusiness(
            this->model(), [minor](Business& business) { business.mileageRateMinor = minor; });
    });
    m_unit->setObjectName(u"distanceUnit"_s);
    m_unit->setAccessibleName(u"Distance unit"_s);
    m_unit->setFixedWidth(100);
    m_unit->addTagged(u"per km"_s, u"km"_s);
    m_unit->addTagged(u"per mile"_s, u"mi"_s);
    connect(m_unit, &PopUpPicker::activated, this, [this] {
        const QString unit = m_unit->currentTag();
        SettingsActions::changeBusiness(this->model(), [&](Business& business) { business.distanceUnit = unit; });
    });
    // The rate and its unit share one form row, so they sit in a plain holder widget; the stretch
    // after them keeps both at the leading edge.
    auto* mileage = new QWidget;
    auto* line = FormSection::line(mileage);
    line->addWidget(m_rate, 0, Qt::AlignVCenter);
    line->addWidget(m_unit, 0, Qt::AlignVCenter);
    line->addStretch(1);
    addRow(u"Mileage rate"_s, mileage, FormRow::Fit::leading);
    refresh();
}

void ReceiptsMileageSection::refresh()
{
    const Business& business = OpenBooks::of(model()).lib().business;
    m_dateOrder->selectTag(rawValue(business.receiptDateOrder));
    // Once the books hold a rate typed here, the two values are equal and the refresh that follows
    // does not touch the field the user is still in. The currency goes first, so the amount is set
    // in a field that already has the right one.
    if (m_rate->currency() != business.homeCurrency)
        m_rate->setCurrency(business.homeCurrency);
    if (m_rate->value() != business.mileageRateMinor)
        m_rate->setValue(business.mileageRateMinor);
    m_unit->selectTag(business.distanceUnit);
}
