/*
 * Builds the rows of all the regimes once, then only shows, hides and fills them. The regime,
 * GSTIN, state and rate controls write to the model through SettingsActions, and the remaining
 * fields are bound to members of Business by the base section's helpers. refresh() goes the other
 * way: it reads the open library's business, picks the rows its regime needs and puts the stored
 * values into the controls.
 */
#include "TaxIdentitySection.h"

#include "Accessibility/Accessible.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/SettingsActions.h"
#include "Fields/KField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/RateMenu.h"
#include "Fields/StatePicker.h"
#include "Fields/TaxIDField.h"
#include "Tax/GSTIN.h"

#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The regime, the GSTIN, its state, the PAN and the LUT reference are boxes of one width, the codes
// in one font.
constexpr int kBoxWidth = 240;

KField* codeField()
{
    auto* field = new KField(QString(), KField::Font::mono);
    field->setFixedWidth(kBoxWidth);
    return field;
}

} // namespace

QString TaxIdentitySection::footerText(bool india)
{
    return india ? u"Vorra charges CGST + SGST (or UTGST) when the place of supply is your state and IGST otherwise. "
                   u"Exports and SEZ supplies are zero-rated, under LUT unless you switch it off on the invoice. "
                   u"CGST and SGST are each worked out at half the rate, so they always match."_s
                 : u"Each line can carry its own rate. Tax is worked out per line and rounded half-up."_s;
}

TaxIdentitySection::TaxIdentitySection(AppModel& model, QWidget* parent)
    : SettingsSection(model, {}, parent)
    , m_regime(new PopUpPicker(300))
    , m_gstin(new TaxIDField(TaxIDField::Check::gstin, TextRules::ruleOf(&Business::taxID), u"27ABCDE1234F1Z5"_s))
    , m_state(new StatePicker(StatePicker::NoState::offered))
    , m_gstRate(new RateMenu(RateMenu::Rates::gst, {}))
    , m_commonRate(new RateMenu(RateMenu::Rates::common, {}))
{
    setObjectName(u"taxIdentitySection"_s);
    m_regime->setObjectName(u"taxRegime"_s);
    // Named apart from the tab that leads to it, which is the stop of the Tab key before it.
    m_regime->setAccessibleName(u"Tax regime"_s);
    m_regime->setFixedWidth(kBoxWidth);
    // The tag is the regime's raw value, which the handler below turns back into a regime; the
    // title is only shown. A tag that matches no regime stores nothing.
    for (TaxRegime regime : allCases<TaxRegime>())
        m_regime->addTagged(title(regime), rawValue(regime));
    connect(m_regime, &PopUpPicker::activated, this, [this] {
        const std::optional<TaxRegime> chosen = fromRawValue<TaxRegime>(m_regime->currentTag());
        // Written this->model() because the constructor's parameter hides the method of that name.
        if (chosen)
            SettingsActions::setTaxRegime(this->model(), *chosen);
    });
    addRow(u"Tax"_s, m_regime, FormRow::Fit::leading);

    m_gstin->setObjectName(u"gstin"_s);
    Accessible::setName(m_gstin, u"GSTIN"_s);
    // The box keeps its width; the verdict under it has the row's.
    m_gstin->field()->setFixedWidth(kBoxWidth);
    connect(m_gstin, &TaxIDField::textEdited, this,
        [this](const QString& text) { SettingsActions::setBusinessGSTIN(this->model(), text); });
    // Rows put in this list are shown for India alone; a new row left out of both lists would show
    // under every regime.
    m_indiaRows.append(addRow(u"GSTIN"_s, m_gstin, FormRow::Fit::fill));
    m_state->setObjectName(u"businessState"_s);
    m_state->setAccessibleName(u"State"_s);
    m_state->setFixedWidth(kBoxWidth);
    connect(m_state, &StatePicker::codeChosen, this,
        [this](const std::optional<QString>& code) { SettingsActions::setBusinessState(this->model(), code); });
    m_indiaRows.append(addRow(u"State"_s, m_state, FormRow::Fit::leading));
    m_indiaRows.append(addBusinessField(u"PAN"_s, u"pan"_s, { &Business::pan }, codeField(), FormRow::Fit::leading));
    m_indiaRows.append(addBusinessField(u"LUT ARN (exports without IGST)"_s, u"lutReference"_s,
        { &Business::lutReference }, codeField(), FormRow::Fit::leading));

    m_simpleRows.append(addBusinessText(u"Tax name"_s, u"taxName"_s, { &Business::taxName }, u"VAT, GST, Sales tax"_s));
    m_simpleRows.append(addBusinessText(u"Tax ID label"_s, u"taxIDLabel"_s, { &Business::taxIDLabel }, u"VAT no."_s));
    // The GSTIN box is filled from this same Business::taxID, so an ID typed here also shows there
    // after a switch of regime.
    m_simpleRows.append(addBusinessText(u"Your tax ID"_s, u"taxID"_s, { &Business::taxID }));

    auto* rates = new QWidget;
    auto* line = FormSection::line(rates, 0);
    // Both menus share one row and write the same default rate; refresh() shows the one whose list
    // of rates suits the regime.
    for (RateMenu* menu : { m_gstRate, m_commonRate }) {
        menu->setObjectName(menu == m_gstRate ? u"defaultRateGST"_s : u"defaultRate"_s);
        line->addWidget(menu);
        connect(menu, &RateMenu::rateChosen, this,
            [this](qint64 bp) { SettingsActions::setDefaultTaxRate(this->model(), bp); });
    }
    line->addStretch(1);
    m_rateRow = addRow(u"Default rate"_s, rates, FormRow::Fit::leading);
    // This comes last because refresh() uses m_rateRow and the two lists, which are filled only
    // above.
    refresh();
}

void TaxIdentitySection::refresh()
{
    const Business& business = OpenBooks::of(model()).lib().business;
    m_regime->selectTag(rawValue(business.regime));
    const bool india = business.isIndia();
    // Tested apart from India, not as its opposite: a regime that is neither hides both sets of
    // rows.
    const bool simple = business.regime == TaxRegime::simple;
    for (FormRow* row : m_indiaRows)
        row->setVisible(india);
    for (FormRow* row : m_simpleRows)
        row->setVisible(simple);
    m_gstin->setText(business.taxID);
    m_state->setCode(business.stateCode);
    showBusinessTexts();
    m_rateRow->setVisible(chargesTax(business.regime));
    m_gstRate->setVisible(india);
    m_commonRate->setVisible(!india);
    // The hidden menu is given the rate too, so both agree when the regime changes. A menu that
    // already has it is left alone, as after the user's own choice.
    for (RateMenu* menu : { m_gstRate, m_commonRate })
        if (menu->rate() != business.defaultTaxBP)
            menu->setRate(business.defaultTaxBP);
    setFooter(footerText(india));
}
