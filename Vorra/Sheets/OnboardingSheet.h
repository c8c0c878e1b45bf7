#pragma once

#include "OnboardingAnswers.h"
#include "SheetDialog.h"

class CurrencyPicker;
class KField;
class PopUpPicker;
class QCheckBox;
class Row;
class SegmentPicker;
class TaxIDField;

// The first-run sheet: the few answers that decide how invoices print. "Start" writes them into
// the books once, marks the books onboarded, points the reports at this financial year and saves
// at once; "Explore Sample Books" opens the sample books instead and applies nothing.
class OnboardingSheet : public SheetDialog {
    Q_OBJECT
public:
    OnboardingSheet(AppModel& model, const Sheet& sheet, QWidget* parent = nullptr);

    const OnboardingAnswers& answers() const { return m_answers; }

private:
    void build();
    void showAnswers();
    void start();

    OnboardingAnswers m_answers;

    KField* m_name = nullptr;
    SegmentPicker* m_basedIn = nullptr;
    Row* m_gstRow = nullptr;
    QCheckBox* m_registered = nullptr;
    Row* m_gstinRow = nullptr;
    TaxIDField* m_gstin = nullptr;
    Row* m_currencyRow = nullptr;
    CurrencyPicker* m_currency = nullptr;
    Row* m_taxNameRow = nullptr;
    PopUpPicker* m_taxName = nullptr;
};
