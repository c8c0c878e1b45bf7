/*
 * Lays out the tax rows of a draft and keeps them in step with it. Edits leave by the draft
 * handle: the place-of-supply picker and the LUT box each write one field of the document. What is
 * shown comes in by refresh, from the document, its client and the business. The constructor
 * leaves the supply title empty and hides no row, so the card needs a refresh before it tells the
 * state of a draft.
 */
#include "TaxCard.h"

#include "Views/Stacks.h"

#include "Fields/StatePicker.h"
#include "Pieces/SymbolView.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Icons.h"
#include "Theme/Typo.h"
#include "Views/Row.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kTaxLabelWidth = 110;
}

QString TaxCard::symbolFor(SupplyType supply)
{
    // Zero-rated is tested before IGST, so a supply that meets both tests gets the globe; one that
    // meets neither gets the house.
    if (isZeroRated(supply))
        return u"globe"_s;
    if (usesIGST(supply))
        return u"arrow.left.arrow.right"_s;
    return u"house"_s;
}

TaxCard::TaxCard(const DraftHandle& draft, DocKind kind, QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_draft(draft)
    , m_creditNote(kind == DocKind::creditNote)
    , m_state(new StatePicker(StatePicker::NoState::refused))
    , m_export(new ThemedLabel(u"Outside India (export)"_s, Theme::Typo::body(), Theme::ink))
    , m_symbol(new SymbolView(u"house"_s, Icons::sizeFor(13), Theme::tin))
    , m_title(new ThemedLabel(QString(), Theme::Typo::body(), Theme::ink))
    , m_lut(new QCheckBox(u"Under LUT (no IGST charged)"_s))
    , m_lutHint(new ThemedLabel(
          u"Add your LUT ARN in Settings › Tax so it prints on the invoice."_s, Theme::Typo::small(), Theme::coin))
    , m_gstinHint(new ThemedLabel(u"Add your GSTIN in Settings › Tax so Vorra can tell CGST/SGST from IGST."_s,
          Theme::Typo::small(), Theme::brick))
{
    setObjectName(u"taxCard"_s);
    QVBoxLayout* rows = contentLayout();
    rows->setSpacing(10);

    m_state->setObjectName(u"placeOfSupply"_s);
    m_state->setAccessibleName(u"Place of supply"_s);
    // A credit note shows its place of supply but does not let it be changed here.
    m_state->setEnabled(!m_creditNote);
    connect(m_state, &StatePicker::codeChosen, this, [this](const std::optional<QString>& code) {
        m_draft.change([&code](Document& d) { d.placeOfSupply = code; });
    });
    m_export->setObjectName(u"exportText"_s);
    rows->addWidget(new Row(u"Place of supply"_s, kTaxLabelWidth, sideBySide(0, { m_state, m_export })));

    m_title->setObjectName(u"supplyTitle"_s);
    m_symbol->setObjectName(u"taxSymbol"_s);
    rows->addWidget(new Row(u"Tax"_s, kTaxLabelWidth, sideBySide(6, { m_symbol, m_title })));

    m_lut->setObjectName(u"lutToggle"_s);
    m_lut->setFont(Theme::Typo::body());
    // Only the user's action emits clicked; toggled would also answer the setChecked in refresh
    // and write the draft's own value back to it.
    connect(m_lut, &QCheckBox::clicked, this, [this](bool on) { m_draft.change([on](Document& d) { d.lut = on; }); });
    m_lutHint->setObjectName(u"lutHint"_s);
    m_lutHint->setWordWrap(true);
    m_lutRow = new Row(QString(), kTaxLabelWidth, oneUnderAnother(3, { m_lut, m_lutHint }));
    m_lutRow->setObjectName(u"lutRow"_s);
    rows->addWidget(m_lutRow);

    m_gstinHint->setWordWrap(true);
    m_gstinHint->setObjectName(u"gstinHint"_s);
    rows->addWidget(m_gstinHint);
}

void TaxCard::refresh(const Document& draft, const std::optional<Client>& client, const Business& business)
{
    // A draft without a client counts as domestic, so the picker shows rather than the export
    // text.
    const bool foreign = client && client->isForeign();
    m_export->setVisible(foreign);
    m_state->setVisible(!foreign);
    // For a foreign client the hidden picker keeps the code it last had.
    if (!foreign)
        m_state->setCode(draft.placeOfSupply);

    m_symbol->setSymbol(symbolFor(draft.supply));
    m_title->setTextIfChanged(title(draft.supply));

    m_lutRow->setVisible(isZeroRated(draft.supply) && !m_creditNote);
    if (m_lut->isChecked() != draft.lut)
        m_lut->setChecked(draft.lut);
    // The ARN is asked for only while the box is ticked and the settings hold none.
    m_lutHint->setVisible(draft.lut && business.lutReference.isEmpty());
    m_gstinHint->setVisible(!business.supplierState());
}
