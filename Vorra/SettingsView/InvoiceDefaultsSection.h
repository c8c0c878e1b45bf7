#pragma once

#include "SettingsSection.h"

class AccentSwatch;
class FormRow;
class GrowingTextArea;
class KField;
class Stepper;
class SwitchButton;

// "Defaults": what new documents start with: the days until payment is due (0 to 120), whether
// totals are rounded to whole units, the terms and footer texts, and the accent colour of the PDF,
// chosen from a palette of six.
class InvoiceDefaultsSection : public SettingsSection {
    Q_OBJECT
public:
    explicit InvoiceDefaultsSection(AppModel& model, QWidget* parent = nullptr);

    // The accent colours offered, as stored: six upper-case hex digits without "#".
    static const QStringList& accentPalette();
    // The name a swatch is read out by ("navy"); the text itself for a colour outside the palette.
    static QString accentName(const QString& hex);
    static QString dueDaysLabel(qint64 days);
    static QString roundingLabel(const QString& homeCurrency);

protected:
    void refresh() override;

private:
    FormRow* m_dueRow;
    Stepper* m_dueDays;
    FormRow* m_roundRow;
    SwitchButton* m_round;
    GrowingTextArea* m_terms;
    KField* m_footer;
    QList<AccentSwatch*> m_swatches;
};
