/*
 * Lets the user edit a client's tax identity, currency, payment terms and notes. The constructor
 * builds the rows once and wires them to write straight to the books; refresh() puts the books'
 * values back into them and decides which rows show. Tax ID, SEZ and state have actions of their
 * own, while currency, terms and notes go through change(). The card learns of a change only when
 * its owner calls refresh() with the business and the client.
 */
#include "ClientTaxCard.h"

#include "ClientTax.h"
#include "EditorColumn.h"

#include "Accessibility/Accessible.h"
#include "AppModel/ClientActions.h"
#include "Fields/CurrencyPicker.h"
#include "Fields/KField.h"
#include "Fields/KTextArea.h"
#include "Fields/PopUpPicker.h"
#include "Fields/TaxIDField.h"
#include "Pieces/LinkButton.h"
#include "Pieces/ThemedLabel.h"
#include "Tax/GSTIN.h"
#include "Theme/Typo.h"
#include "Views/Row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QString defaultTitle(qint64 days)
{
    return u"Default ("_s + QString::number(days) + u" days)"_s;
}

} // namespace

const QList<int>& ClientTaxCard::dueDayChoices()
{
    // 0 is a real choice, shown as "On receipt", and differs from having no terms of one's own.
    static const QList<int> choices { 0, 7, 15, 30, 45, 60 };
    return choices;
}

ClientTaxCard::ClientTaxCard(AppModel& model, const QUuid& client, QWidget* parent)
    : Card(16, Surface::raised, parent)
    , m_model(model)
    , m_client(client)
{
    QVBoxLayout* rows = contentLayout();
    rows->setSpacing(10);

    // The GSTIN check is only a start; refresh() turns it off for a client that is not domestic.
    m_taxID = new TaxIDField(TaxIDField::Check::gstin, TextRules::ruleOf(&Client::taxID), QString());
    // The box is at most 280 wide; the verdict under it has the row's width.
    m_taxID->field()->setMaximumWidth(280);
    connect(m_taxID, &TaxIDField::textEdited, this,
        [this](const QString& text) { ClientActions::setTaxID(m_model, m_client, text); });
    m_taxRow = new Row(u"GSTIN"_s, editorLabelWidth, m_taxID);
    m_taxID->setObjectName(u"taxField"_s);
    m_taxRow->setObjectName(u"taxRow"_s);
    rows->addWidget(m_taxRow);

    auto* sezBox = new QWidget;
    auto* sezColumn = new QVBoxLayout(sezBox);
    sezColumn->setContentsMargins(0, 0, 0, 0);
    sezColumn->setSpacing(3);
    m_sez = new QCheckBox(u"Unit in a Special Economic Zone"_s);
    m_sez->setObjectName(u"sezToggle"_s);
    m_sez->setFont(Theme::Typo::body());
    // clicked, unlike toggled, is not raised by setChecked() in refresh(), so showing a client
    // does not write to it.
    connect(m_sez, &QCheckBox::clicked, this, [this](bool on) { ClientActions::setSEZ(m_model, m_client, on); });
    m_note = new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink3);
    m_note->setObjectName(u"supplyNote"_s);
    sezColumn->addWidget(m_sez);
    sezColumn->addWidget(m_note);
    m_sezRow = new Row(QString(), editorLabelWidth, sezBox);
    m_sezRow->setObjectName(u"sezRow"_s);
    rows->addWidget(m_sezRow);

    m_hint = new LinkButton(QString(), Theme::Typo::small(), Theme::tin);
    m_hint->setObjectName(u"stateHint"_s);
    connect(m_hint, &LinkButton::clicked, this, [this] {
        // Copied first because a refresh reached through this write could assign m_hintCode while
        // the action is still using the code.
        const QString code = m_hintCode;
        ClientActions::setState(m_model, m_client, code);
    });
    auto* hintBox = new QWidget;
    auto* hintLine = new QHBoxLayout(hintBox);
    hintLine->setContentsMargins(0, 0, 0, 0);
    hintLine->addWidget(m_hint);
    hintLine->addStretch(1);
    m_hintRow = new Row(QString(), editorLabelWidth, hintBox);
    m_hintRow->setObjectName(u"stateHintRow"_s);
    rows->addWidget(m_hintRow);

    m_currency = new CurrencyPicker;
    connect(m_currency, &CurrencyPicker::codeChosen, this,
        [this](const QString& code) { change([&](Client& c) { c.currency = code; }); });
    rows->addWidget(new Row(u"Currency"_s, editorLabelWidth, m_currency));

    m_dueDays = new PopUpPicker(180);
    m_dueDays->setObjectName(u"dueDays"_s);
    m_dueDays->setFixedWidth(180);
    // The tag -1 stands for the business's default. This entry must stay at index 0, where
    // refresh() rewrites its title; the 15 serves until then.
    m_dueDays->addTagged(defaultTitle(15), u"-1"_s);
    for (const int days : dueDayChoices())
        m_dueDays->addTagged(days == 0 ? u"On receipt"_s : QString::number(days) + u" days"_s, QString::number(days));
    // Raised only when the user picks an entry, not when refresh() selects one. The tag is read
    // back as a number: "-1" clears the client's own terms, "0" stores 0 days and "30" stores 30.
    connect(m_dueDays, &QComboBox::activated, this, [this](int index) {
        const int days = m_dueDays->itemData(index).toString().toInt();
        change([&](Client& c) { c.dueDays = days < 0 ? std::nullopt : std::optional<qint64>(days); });
    });
    rows->addWidget(new Row(u"Pays in"_s, editorLabelWidth, m_dueDays));

    m_notes = new KTextArea(u"Private to you"_s, 50);
    connect(m_notes, &KTextArea::textEdited, this,
        [this](const QString& text) { change([&](Client& c) { c.notes = text; }); });
    rows->addWidget(new Row(u"Notes"_s, editorLabelWidth, m_notes));
}

void ClientTaxCard::change(const std::function<void(Client&)>& edit)
{
    ClientActions::changeClient(m_model, m_client, edit);
}

// Whether the client is domestic settles the label, the check and placeholder of the tax field,
// and whether the SEZ and hint rows can show.
void ClientTaxCard::refresh(const Business& business, const Client& client)
{
    const bool domestic = ClientTax::isDomestic(business, client);
    m_taxRow->setLabel(domestic ? u"GSTIN"_s : u"Tax ID"_s);
    m_taxID->setCheck(domestic ? TaxIDField::Check::gstin : TaxIDField::Check::none);
    m_taxID->field()->lineEdit()->setPlaceholderText(
        domestic ? u"Leave empty for consumers"_s : u"VAT ID, EIN\u2026 (optional)"_s);
    m_taxID->setText(client.taxID);

    m_sezRow->setVisible(domestic);
    // Left alone for other clients: the row is hidden then, and its box and note keep their last
    // values until the client is domestic again.
    if (domestic) {
        m_sez->setChecked(client.sez);
        m_note->setTextIfChanged(ClientTax::supplyNote(business, client));
    }

    const std::optional<QString> hint = domestic ? ClientTax::gstinStateHint(client) : std::nullopt;
    m_hintRow->setVisible(hint.has_value());
    if (hint) {
        // The code is kept beside the title because the link's click needs the code, while the
        // title may show the state's name.
        m_hintCode = *hint;
        m_hint->setText(ClientTax::hintTitle(*hint));
    }
    // The offer comes up as the GSTIN is typed, out of the box's sight: a screen reader says it.
    if (hint && hint != m_offered && m_shown)
        Accessible::sayPolitely(m_hint, m_hint->text());
    // Stored even when there is no offer, so one that goes and comes back is announced again.
    // After a first refresh without an offer, the hints 27, 27, none, 27 are said twice. An offer
    // already there at the first refresh is not said, as m_shown is still false.
    m_offered = hint;
    m_shown = true;

    m_currency->setCode(client.currency);
    // The default's length belongs to the business and may change while the card is open, so the
    // title is rewritten at each refresh.
    m_dueDays->setItemText(0, defaultTitle(business.defaultDueDays));
    // A client with 15 days of its own selects "15" even if the default is also 15; only one
    // without terms selects the default entry.
    m_dueDays->selectTag(client.dueDays ? QString::number(*client.dueDays) : u"-1"_s);
    m_notes->setText(client.notes);
}
