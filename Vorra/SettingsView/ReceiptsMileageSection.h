#pragma once

#include "SettingsSection.h"

class MoneyField;
class PopUpPicker;

// "Receipts and mileage": the order in which day and month are read from receipt dates, and the
// mileage rate in the home currency per kilometre or per mile.
class ReceiptsMileageSection : public SettingsSection {
    Q_OBJECT
public:
    explicit ReceiptsMileageSection(AppModel& model, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    PopUpPicker* m_dateOrder;
    MoneyField* m_rate;
    PopUpPicker* m_unit;
};
