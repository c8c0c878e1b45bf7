/*
 * Lets the user choose a draft's currency and, when it is not the home one, type its exchange
 * rate. Edits go out through the draft handle; refresh brings the draft's values back into the
 * fields and shows or hides the rate parts. The two directions meet in the document, so the card
 * keeps no copy of currency or rate outside its fields.
 */
#include "CurrencyCard.h"
#include "AppModel/OpenBooks.h"

#include "Views/FlowRow.h"
#include "Views/Stacks.h"

#include "Fields/CurrencyPicker.h"
#include "Fields/RateField.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"
#include "Views/Row.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

CurrencyCard::CurrencyCard(const DraftHandle& draft, QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_draft(draft)
    , m_currency(new CurrencyPicker)
    , m_per(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2))
    , m_rate(new RateField)
    , m_home(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2))
    , m_hint(new ThemedLabel(
          u"Reports use this rate. Vorra works offline, so it never fetches rates; update it when you issue."_s,
          Theme::Typo::small(), Theme::ink3))
{
    setObjectName(u"currencyCard"_s);
    QVBoxLayout* rows = contentLayout();
    rows->setSpacing(10);

    m_currency->setObjectName(u"currencyPicker"_s);
    m_currency->setAccessibleName(u"Currency"_s);
    connect(m_currency, &CurrencyPicker::codeChosen, this, [this](const QString& code) {
        // A new currency takes its rate from the stored ones and drops whatever was typed for the
        // old currency; with none stored the rate becomes 0. Both fields are set in one change, so
        // the draft is not left with the new currency beside the old rate.
        const std::optional<qint64> rate = OpenBooks::of(m_draft.model()).lib().rate(code);
        m_draft.change([&](Document& d) {
            d.currency = code;
            d.rateMicros = rate.value_or(0);
        });
    });
    m_rate->setObjectName(u"rateField"_s);
    m_rate->setAccessibleName(u"Exchange rate"_s);
    m_rate->setFixedWidth(RateField::narrowest);
    connect(m_rate, &RateField::valueEdited, this,
        [this](qint64 micros) { m_draft.change([micros](Document& d) { d.rateMicros = micros; }); });
    // The rate goes under the currency when the card is too narrow for both on one line.
    auto* line = new QWidget;
    auto* flow = new FlowRow(10, 6, line);
    // The picker and the rate group are two separate items of the flow, so the three rate parts
    // wrap together and the rate is not torn from its labels.
    flow->addWidget(m_currency);
    flow->addWidget(sideBySide(10, { m_per, m_rate, m_home }, false));
    rows->addWidget(new Row(u"Currency"_s, 110, line));
    m_per->setObjectName(u"ratePer"_s);
    m_hint->setObjectName(u"currencyHint"_s);
    m_hint->setWordWrap(true);
    rows->addWidget(m_hint);
}

void CurrencyCard::refresh(const Document& draft, const Business& business)
{
    m_currency->setCode(draft.currency);
    // Decides the rate parts alone; the picker stays, so a draft in the home currency can still be
    // moved to another.
    const bool foreign = draft.currency != business.homeCurrency;
    m_per->setVisible(foreign);
    m_rate->setVisible(foreign);
    m_home->setVisible(foreign);
    m_hint->setVisible(foreign);
    if (foreign) {
        // The parts read as one equation: for a EUR draft with GBP at home, "1 EUR =", the rate
        // field, then "GBP".
        m_per->setTextIfChanged(u"1 "_s + draft.currency + u" ="_s);
        m_rate->setHomeCurrency(business.homeCurrency);
        m_rate->setValue(draft.rateMicros);
        m_home->setTextIfChanged(business.homeCurrency);
    }
}
