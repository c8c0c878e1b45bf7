#pragma once

#include "SettingsSection.h"

class PopUpPicker;
class VorraButton;

// "Money": the home currency (one row per currency of the table; a stored code outside it marks
// no row), the month the financial year starts in, and "Exchange Rates…", which opens the rates
// sheet over the main window. Nothing already in the books is converted or re-dated.
class MoneySection : public SettingsSection {
    Q_OBJECT
public:
    explicit MoneySection(AppModel& model, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    PopUpPicker* m_currency;
    PopUpPicker* m_month;
};
