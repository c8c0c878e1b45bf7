#pragma once

#include "SettingsSection.h"

class FormRow;
class PopUpPicker;
class RateMenu;
class StatePicker;
class TaxIDField;

// The Tax page's first section: the regime, then by regime the GSTIN with its state, PAN and LUT
// reference, or the tax's name, its ID's label and the ID, and, where tax is charged, the default
// rate of new lines. Switching the regime only stores the regime; a hidden row keeps its value.
class TaxIdentitySection : public SettingsSection {
    Q_OBJECT
public:
    explicit TaxIdentitySection(AppModel& model, QWidget* parent = nullptr);

    static QString footerText(bool india);

protected:
    void refresh() override;

private:
    PopUpPicker* m_regime;
    TaxIDField* m_gstin;
    StatePicker* m_state;
    RateMenu* m_gstRate;
    RateMenu* m_commonRate;
    QList<FormRow*> m_indiaRows;
    QList<FormRow*> m_simpleRows;
    FormRow* m_rateRow;
};
