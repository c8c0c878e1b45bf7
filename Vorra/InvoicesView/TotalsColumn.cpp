/*
 * Lays out a column of figures and rewrites it from totals worked out beforehand; the only sum
 * made here is CGST plus SGST. The constructor builds all the rows once, and refresh then changes
 * texts and hides the rows that do not apply. The round-off box is the one input: its click leaves
 * as roundOffToggled for the owner to act on, and each refresh sets the box from the draft again.
 */
#include "TotalsColumn.h"

#include "DocTexts.h"

#include "Money/MoneyFormat.h"
#include "Pieces/Leader.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The serif face's figures are all of one width.
const QFont& columnTotalFont()
{
    // Built on the first call and kept, since the total and both baseline sums need the same font.
    static const QFont f = Theme::font(22, QFont::DemiBold, Theme::Design::serif);
    return f;
}

} // namespace

TotalsColumn::Figure TotalsColumn::figure(const QString& key, const QString& label)
{
    // The row has no parent until the constructor adds it to the column; its own layout makes it
    // the parent of the label, leader and figure.
    auto* row = new QWidget;
    row->setObjectName(key + u"Row"_s);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* name = new ThemedLabel(label, Theme::Typo::body(), Theme::ink2);
    auto* value = new ThemedLabel(QString(), Theme::Typo::amount(), Theme::ink);
    name->setObjectName(key + u"Label"_s);
    value->setObjectName(key + u"Value"_s);
    line->addWidget(name);
    line->addWidget(new Leader, 1, Qt::AlignBottom);
    line->addWidget(value);
    return { row, name, value };
}

TotalsColumn::TotalsColumn(QWidget* parent)
    : QWidget(parent)
    , m_round(new QCheckBox)
    , m_roundOff(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2))
    , m_totalLabel(new ThemedLabel(u"Total"_s, Theme::Typo::heading(), Theme::ink))
    , m_total(new ThemedLabel(QString(), columnTotalFont(), Theme::ink))
    , m_words(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink3))
{
    setObjectName(u"totals"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(5);

    m_discount = figure(u"discount"_s, u"Discount"_s);
    m_taxable = figure(u"taxable"_s, u"Taxable value"_s);
    m_cgst = figure(u"cgst"_s, u"CGST + SGST"_s);
    m_igst = figure(u"igst"_s, u"IGST"_s);
    m_other = figure(u"otherTax"_s, QString());
    // The order of this list is the order of the rows from top to bottom.
    for (const Figure* f : { &m_discount, &m_taxable, &m_cgst, &m_igst, &m_other })
        column->addWidget(f->row);

    m_round->setObjectName(u"roundOff"_s);
    m_round->setFont(Theme::Typo::small());
    // Connected to clicked, not toggled, so the setChecked in refresh does not emit
    // roundOffToggled.
    connect(m_round, &QCheckBox::clicked, this, &TotalsColumn::roundOffToggled);
    m_roundOff->setObjectName(u"roundOffAmount"_s);
    auto* roundRow = new QHBoxLayout;
    roundRow->setContentsMargins(0, 0, 0, 0);
    roundRow->addWidget(m_round);
    roundRow->addStretch(1);
    roundRow->addWidget(m_roundOff);
    column->addLayout(roundRow);

    // The label and the figure share their first baseline.
    m_total->setObjectName(u"totalValue"_s);
    m_totalLabel->setObjectName(u"totalLabel"_s);
    // Label and total are both aligned to the top, so the label is pushed down by the difference
    // of the ascents: with 22 for the total and 16 for the label it drops 6 pixels. A label font
    // with the larger ascent gets no shift instead of a negative margin.
    const int shift = QFontMetrics(columnTotalFont()).ascent() - QFontMetrics(Theme::Typo::heading()).ascent();
    m_totalLabel->setContentsMargins(0, std::max(0, shift), 0, 0);
    auto* totalRow = new QHBoxLayout;
    totalRow->setContentsMargins(0, 4, 0, 0);
    totalRow->setSpacing(6);
    totalRow->addWidget(m_totalLabel, 0, Qt::AlignTop);
    // Leader draws its dots 3 pixels above its bottom edge, so the height set further down, the
    // total's ascent plus 3, puts them one ascent below the top, where the baseline is.
    auto* leader = new Leader;
    leader->setContentsMargins(0, 0, 0, 0);
    totalRow->addWidget(leader, 1, Qt::AlignTop);
    totalRow->addWidget(m_total, 0, Qt::AlignTop);
    column->addLayout(totalRow);
    // The leader's dots sit on the label's baseline.
    leader->setFixedHeight(QFontMetrics(columnTotalFont()).ascent() + 3);

    m_words->setObjectName(u"amountInWords"_s);
    m_words->setWordWrap(true);
    m_words->setAlignment(Qt::AlignRight | Qt::AlignTop);
    column->addWidget(m_words);
}

void TotalsColumn::refresh(
    const Document& draft, const DocTotals& totals, bool taxes, bool utgst, const QString& taxName)
{
    const QString& currency = draft.currency;
    // With no discount the row is hidden and keeps its earlier figure unseen.
    m_discount.row->setVisible(totals.discount > 0);
    if (totals.discount > 0)
        m_discount.value->setTextIfChanged(u"−"_s + DocTexts::money(totals.discount, currency));
    m_taxable.label->setTextIfChanged(taxes ? u"Taxable value"_s : u"Subtotal"_s);
    m_taxable.value->setTextIfChanged(DocTexts::money(totals.taxable, currency));

    const TaxSplit& tax = totals.tax;
    // The two halves of the tax share one row: cgst 900 and sgst 900 are formatted as 1800.
    m_cgst.row->setVisible(taxes && tax.cgst > 0);
    m_cgst.label->setTextIfChanged(utgst ? u"CGST + UTGST"_s : u"CGST + SGST"_s);
    m_cgst.value->setTextIfChanged(DocTexts::money(tax.cgst + tax.sgst, currency));
    m_igst.row->setVisible(taxes && tax.igst > 0);
    m_igst.value->setTextIfChanged(DocTexts::money(tax.igst, currency));
    m_other.row->setVisible(taxes && tax.other > 0);
    m_other.label->setTextIfChanged(taxName);
    m_other.value->setTextIfChanged(DocTexts::money(tax.other, currency));

    const QString round = u"Round to whole "_s + (currency == u"INR"_s ? u"rupees"_s : u"units"_s);
    if (m_round->text() != round)
        m_round->setText(round);
    if (m_round->isChecked() != draft.roundOff)
        m_round->setChecked(draft.roundOff);
    m_roundOff->setVisible(totals.roundOff != 0);
    if (totals.roundOff != 0) {
        // The sign is written apart from the amount, so the amount goes in without one: a
        // round-off of -40 gives a minus sign and the figure for 40.
        const QString sign = totals.roundOff > 0 ? u"+"_s : u"−"_s;
        const qint64 magnitude = totals.roundOff > 0 ? totals.roundOff : -totals.roundOff;
        m_roundOff->setTextIfChanged(
            u"Round off "_s + sign + MoneyFormat::string(magnitude, Currency::of(currency), { .symbol = false }));
    }

    m_totalLabel->setTextIfChanged(draft.kind == DocKind::creditNote ? u"Credit"_s : u"Total"_s);
    m_total->setTextIfChanged(DocTexts::money(totals.total, currency));
    const bool rupees = currency == u"INR"_s;
    // The words are always made for rupees, so the line is hidden for other currencies.
    m_words->setVisible(rupees);
    if (rupees)
        m_words->setTextIfChanged(MoneyFormat::words(totals.total, Currency::inr()));
}
