/*
 * Edits the defaults for new invoices: due days, rounding, terms, footer and accent colour. Every
 * control writes its change to the stored Business, and refresh sets the controls and the two
 * labels that depend on stored values. The swatches rely on this way round: a click changes only
 * the stored colour, and the ring moves when refresh compares it with each swatch.
 */
#include "InvoiceDefaultsSection.h"

#include "AccentSwatch.h"
#include "Accessibility/Accessible.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/SettingsActions.h"
#include "Fields/KField.h"
#include "GrowingTextArea.h"
#include "Pieces/ThemedLabel.h"
#include "Stepper.h"
#include "SwitchButton.h"

#include <QHBoxLayout>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {
// Bounds what the stepper offers, from 0 to 120 days; the label still shows a stored value beyond
// it.
constexpr int kMaxDueDays = 120;
}

const QStringList& InvoiceDefaultsSection::accentPalette()
{
    // The order here is the order of the swatches. A colour added needs an entry in accentName as
    // well, or its hex digits are read out as its name.
    static const QStringList colours = { u"1E4A66"_s, u"1F5C4A"_s, u"8A4B2A"_s, u"6B2D5C"_s, u"1D1B18"_s, u"B5462F"_s };
    return colours;
}

QString InvoiceDefaultsSection::accentName(const QString& hex)
{
    static const QHash<QString, QString> names
        = { { u"1E4A66"_s, u"navy"_s }, { u"1F5C4A"_s, u"forest green"_s }, { u"8A4B2A"_s, u"rust brown"_s },
              { u"6B2D5C"_s, u"plum"_s }, { u"1D1B18"_s, u"charcoal"_s }, { u"B5462F"_s, u"brick red"_s } };
    // A colour without a name comes back as its own hex text, so the result is empty only for an
    // empty input.
    return names.value(hex, hex);
}

QString InvoiceDefaultsSection::dueDaysLabel(qint64 days)
{
    return u"Payment due in "_s + QString::number(days) + u" days"_s;
}

QString InvoiceDefaultsSection::roundingLabel(const QString& homeCurrency)
{
    // With INR as home currency the label reads "Round totals to whole rupees (shows a round-off
    // line)"; for other currencies "units" takes the place of "rupees".
    return u"Round totals to whole "_s + (homeCurrency == u"INR"_s ? u"rupees"_s : u"units"_s)
        + u" (shows a round-off line)"_s;
}

InvoiceDefaultsSection::InvoiceDefaultsSection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"Defaults"_s, parent)
    , m_dueDays(new Stepper(0, kMaxDueDays))
    , m_round(new SwitchButton)
    , m_terms(new GrowingTextArea({}, 2, 4))
    , m_footer(new KField({}))
{
    setObjectName(u"invoiceDefaultsSection"_s);
    m_dueDays->setObjectName(u"dueDays"_s);
    connect(m_dueDays, &Stepper::stepped, this, [this](int days) {
        SettingsActions::changeBusiness(this->model(), [days](Business& business) { business.defaultDueDays = days; });
    });
    // The 0 only fills the label until the refresh at the end of the constructor puts in the
    // stored number; the INR label below is a placeholder in the same way.
    m_dueRow = addRow(dueDaysLabel(0), m_dueDays, FormRow::Fit::trailing);

    m_round->setObjectName(u"roundTotals"_s);
    connect(m_round, &SwitchButton::clicked, this, [this](bool on) {
        SettingsActions::changeBusiness(this->model(), [on](Business& business) { business.roundTotals = on; });
    });
    m_roundRow = addRow(roundingLabel(u"INR"_s), m_round, FormRow::Fit::trailing);

    m_terms->setObjectName(u"terms"_s);
    Accessible::setName(m_terms, u"Terms"_s);
    writeEdits(m_terms, model, { &Business::terms });
    addRow(u"Terms"_s, m_terms);
    m_footer->setObjectName(u"footer"_s);
    Accessible::setName(m_footer, u"Footer"_s);
    writeEdits(m_footer, model, { &Business::footer });
    addRow(u"Footer"_s, m_footer);

    auto* swatches = new QWidget;
    swatches->setObjectName(u"accentSwatches"_s);
    auto* line = FormSection::line(swatches, 6);
    for (const QString& hex : accentPalette()) {
        auto* swatch = new AccentSwatch(hex, accentName(hex));
        m_swatches.append(swatch);
        line->addWidget(swatch, 0, Qt::AlignVCenter);
        // The hex is captured by value, since the loop variable is a reference into the palette
        // and each swatch needs its own colour.
        connect(swatch, &AccentSwatch::clicked, this, [this, hex] {
            SettingsActions::changeBusiness(this->model(), [&hex](Business& business) { business.accentHex = hex; });
        });
    }
    line->addStretch(1);
    addRow(u"Accent colour"_s, swatches, FormRow::Fit::leading);
    refresh();
}

void InvoiceDefaultsSection::refresh()
{
    const Business& business = OpenBooks::of(model()).lib().business;
    const QString due = dueDaysLabel(business.defaultDueDays);
    m_dueRow->setLabel(due);
    Accessible::setName(m_dueDays, due);
    // The stored count has 64 bits and the stepper takes an int. Clamping turns 5000000000 into
    // 2147483647, where a bare cast would give 705032704.
    m_dueDays->setValue(int(std::clamp<qint64>(business.defaultDueDays, INT_MIN, INT_MAX)));
    const QString rounding = roundingLabel(business.homeCurrency);
    m_roundRow->setLabel(rounding);
    Accessible::rename(m_round, rounding);
    if (m_round->isChecked() != business.roundTotals)
        m_round->setChecked(business.roundTotals);
    m_terms->setText(business.terms);
    m_footer->setText(business.footer);
    // Text is compared exactly, so at most one swatch is chosen, and none when the stored colour
    // is not in the palette.
    for (AccentSwatch* swatch : m_swatches)
        swatch->setChosen(swatch->hex() == business.accentHex);
}
