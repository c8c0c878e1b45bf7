/*
 * Offers two pickers whose rows pair a text to read with a tag to store, and a button that opens
 * the rates sheet. A choice travels from the picker's tag through SettingsActions into the books;
 * refresh() goes the other way and selects the rows by the stored values. Tags must therefore be
 * written the same way in the constructor and in refresh().
 */
#include "MoneySection.h"
#include "AppModel/ScreenState.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/SettingsActions.h"
#include "Fields/PopUpPicker.h"
#include "Money/Currency.h"
#include "Money/Day.h"
#include "Pieces/VorraButton.h"

using namespace Qt::Literals::StringLiterals;

MoneySection::MoneySection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"Money"_s, parent)
    , m_currency(new PopUpPicker(300))
    , m_month(new PopUpPicker(200))
{
    setObjectName(u"moneySection"_s);
    m_currency->setObjectName(u"homeCurrency"_s);
    m_currency->setAccessibleName(u"Home currency"_s);
    for (const Currency& currency : Currency::all())
        m_currency->addTagged(currency.code + u" · "_s + currency.name, currency.code);
    connect(m_currency, &PopUpPicker::activated, this, [this] {
        const QString code = m_currency->currentTag();
        SettingsActions::setHomeCurrency(this->model(), code);
    });
    addRow(u"Home currency"_s, m_currency, FormRow::Fit::leading);

    m_month->setObjectName(u"fyStartMonth"_s);
    m_month->setAccessibleName(u"Financial year starts"_s);
    // The year serves only to make a date whose month name can be formatted. April is listed by
    // its name with the tag "4", which the handler below turns back into the number 4.
    for (int month = 1; month <= 12; ++month)
        m_month->addTagged(Day(2026, month, 1).formatted(u"MMMM"), QString::number(month));
    connect(m_month, &PopUpPicker::activated, this, [this] {
        const qint64 month = m_month->currentTag().toLongLong();
        SettingsActions::setFinancialYearStart(this->model(), month);
    });
    addRow(u"Financial year starts"_s, m_month, FormRow::Fit::leading);

    auto* rates = new VorraButton(VorraButton::Kind::secondary, u"Exchange Rates…"_s);
    rates->setObjectName(u"exchangeRates"_s);
    rates->setAutoDefault(false);
    // The sheet is set on ScreenState, so this section neither creates nor owns it.
    connect(rates, &VorraButton::clicked, this, [this] { ScreenState::of(this->model()).setSheet(Sheet::rates()); });
    addRow({}, rates, FormRow::Fit::leading);
    refresh();
}

void MoneySection::refresh()
{
    const Business& business = OpenBooks::of(model()).lib().business;
    m_currency->selectTag(business.homeCurrency);
    // Written by QString::number as the tags were, without a leading zero: a stored 4 looks for
    // "4", and "04" would match no row.
    m_month->selectTag(QString::number(business.fyStartMonth));
}
