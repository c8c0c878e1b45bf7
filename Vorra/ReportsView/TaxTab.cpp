/*
 * Shows one period's tax in one of three forms: the GST tables, the VAT card or a sentence with
 * the turnover. The picker and the arrows only emit signals; the choice comes back through
 * setPeriodChoice and the period itself in the context given to refresh. Call setPeriodChoice
 * first, as refresh sets the controls from the stored choice. Report results are kept under a key
 * of revision and period, and the GST returns and the turnover are worked out only when the form
 * that needs them is shown.
 */
#include "TaxTab.h"

#include "GstTables.h"
#include "InvalidGSTINsCard.h"

#include "Fields/SegmentPicker.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Pieces/Card.h"
#include "Pieces/Leader.h"
#include "Pieces/Surfaces.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Reports/Reports.h"
#include "Theme/Typo.h"
#include "Views/ScreenPieces.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TaxTab::TaxTab(AppModel& model, QWidget* parent)
    : ReportTabView(model, parent)
    , m_scope(new SegmentPicker)
    , m_earlier(new VorraButton(VorraButton::Kind::quiet, {}))
    , m_later(new VorraButton(VorraButton::Kind::quiet, {}))
    , m_periodLabel(new ThemedLabel({}, Theme::Typo::bodyStrong(), Theme::ink))
    , m_gst(new GstTables)
    , m_invalid(new InvalidGSTINsCard)
    , m_sentence(new ThemedLabel({}, Theme::Typo::body(), Theme::ink2))
{
    setObjectName(u"taxTab"_s);
    // Built here and not in the initialiser list: vatCardWidget appends to m_vatLabels and
    // m_vatAmounts, which are declared after m_vat and would not be constructed yet.
    m_vat = vatCardWidget();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    m_scope->setObjectName(u"taxScope"_s);
    m_scope->setAccessibleName(u"Period"_s);
    // The order matches the values of TaxPeriod::Scope, and refresh selects by the same index.
    m_scope->setItems({ u"Month"_s, u"Quarter"_s, u"Year"_s });
    connect(m_scope, &SegmentPicker::selectionChosen, this, &TaxTab::scopeChosen);
    bar->addWidget(m_scope);
    m_earlier->setObjectName(u"earlier"_s);
    m_earlier->setSymbol(u"chevron.left"_s);
    m_earlier->setAccessibleName(u"Earlier"_s);
    // The period stays as it is until the receiver moves the anchor and refreshes the tab;
    // TaxPeriod::step reads only the sign.
    connect(m_earlier, &QAbstractButton::clicked, this, [this] { emit stepRequested(-1); });
    m_later->setObjectName(u"later"_s);
    m_later->setSymbol(u"chevron.right"_s);
    m_later->setAccessibleName(u"Later"_s);
    connect(m_later, &QAbstractButton::clicked, this, [this] { emit stepRequested(1); });
    bar->addWidget(m_earlier);
    bar->addWidget(m_periodLabel);
    bar->addWidget(m_later);
    bar->addStretch(1);
    column->addLayout(bar);

    column->addWidget(m_gst);
    column->addWidget(m_invalid);
    // Stays hidden until a refresh under GST finds documents to list.
    m_invalid->hide();
    column->addWidget(m_vat);
    m_sentence->setWordWrap(true);
    column->addWidget(m_sentence);
    auto* note = new ThemedLabel(
        u"A summary to help you or your accountant file. Vorra doesn\u2019t file returns or talk to any tax portal."_s,
        Theme::Typo::small(), Theme::ink3);
    note->setWordWrap(true);
    column->addWidget(note);
}

QWidget* TaxTab::vatCardWidget()
{
    auto* card = new Card(Theme::Space::l);
    card->setObjectName(u"vatCard"_s);
    card->contentLayout()->setSpacing(8);
    // One row for each line vatLines returns, in the same order, as showVat pairs them by index.
    // The fourth is the total, set apart by a rule and larger type.
    for (int i = 0; i < 4; ++i) {
        const bool total = i == 3;
        if (total)
            card->contentLayout()->addWidget(new Hairline(Qt::Horizontal));
        auto* row = new QHBoxLayout;
        auto* label = new ThemedLabel({}, total ? Theme::Typo::heading() : Theme::Typo::body(), Theme::ink);
        auto* amount = new ThemedLabel(
            {}, total ? Theme::font(20, QFont::DemiBold, Theme::Design::serif) : Theme::Typo::amount(), Theme::ink);
        row->addWidget(label);
        // The leader takes all the spare width, which pushes the amount to the right edge.
        row->addWidget(new Leader, 1, Qt::AlignBottom);
        row->addWidget(amount);
        m_vatLabels.append(label);
        m_vatAmounts.append(amount);
        card->contentLayout()->addLayout(row);
    }
    return card;
}

void TaxTab::setPeriodChoice(const TaxPeriod& choice)
{
    // Only stored: the picker, the arrows and the label follow at the next refresh.
    m_choice = choice;
}

QString TaxTab::periodLabel() const
{
    return m_periodLabel->text();
}

QString TaxTab::sentence() const
{
    return m_sentence->text();
}

QList<TaxTab::Line> TaxTab::vatLines(const TaxSummary& s, const QString& taxName)
{
    // The sign picks the last line's wording and the amount is shown without it: a payable of -500
    // reads "To reclaim" with 500.
    const qint64 payable = s.payable();
    return {
        { taxName + u" charged on invoices"_s, s.output.total() },
        { u"Less credit notes"_s, MoneyMath::saturate(-__int128(s.creditNotes.total())) },
        { taxName + u" paid on expenses ("_s + QString::number(s.inputCount) + u")"_s,
            MoneyMath::saturate(-__int128(s.input.total())) },
        { payable >= 0 ? u"To pay"_s : u"To reclaim"_s,
            MoneyMath::saturate(payable < 0 ? -__int128(payable) : payable) },
    };
}

QString TaxTab::turnoverSentence(TaxRegime regime, qint64 turnover, const QString& currency)
{
    const QString amount = MoneyFormat::string(turnover, Currency::of(currency));
    // Any regime but composition gets the "not registered" wording, so call this only for a
    // business that charges no tax.
    if (regime == TaxRegime::gstComposition) {
        return u"Under the composition scheme you don\u2019t collect tax on invoices. Your quarterly CMP-08 uses your turnover: "_s
            + amount + u" this period."_s;
    }
    return u"You\u2019re not registered for tax, so there\u2019s nothing to file. Turnover this period: "_s + amount
        + u"."_s;
}

void TaxTab::showVat(const QList<Line>& lines, const QString& currency)
{
    const Currency home = Currency::of(currency);
    // Bounded by both lists; rows beyond a shorter list would keep their former text.
    for (qsizetype i = 0; i < lines.size() && i < m_vatLabels.size(); ++i) {
        m_vatLabels.at(i)->setTextIfChanged(lines.at(i).label);
        m_vatAmounts.at(i)->setTextIfChanged(MoneyFormat::string(lines.at(i).amount, home));
    }
}

void TaxTab::refresh(const ReportContext& context)
{
    const Business& business = context.lib.business;
    const Period period = context.taxPeriod;
    // Any scope other than month and quarter selects Year, the same fallback as in
    // TaxPeriod::period.
    m_scope->setSelection(m_choice.scope == TaxPeriod::month ? 0 : m_choice.scope == TaxPeriod::quarter ? 1 : 2);
    const bool steps = m_choice.stepsShown();
    m_earlier->setVisible(steps);
    m_later->setVisible(steps);
    m_periodLabel->setVisible(steps);
    m_periodLabel->setTextIfChanged(period.label());

    // At most one of the two is true. When the regime charges no tax both are false, and the
    // sentence shows instead.
    const bool gst = chargesTax(business.regime) && business.isIndia();
    const bool vat = chargesTax(business.regime) && !business.isIndia();
    const Key key { context.revision, period };
    // A new revision or period drops every cached result. The summary is fetched at once, while
    // the emptied optionals are filled below by the branch that needs them.
    if (m_key != key) {
        m_key = key;
        m_gstr3b.reset();
        m_gstr1.reset();
        m_turnover.reset();
        m_summary = context.reports.taxSummary(period);
    }
    m_gst->setVisible(gst);
    m_vat->setVisible(vat);
    m_sentence->setVisible(!gst && !vat);
    if (gst) {
        if (!m_gstr3b)
            m_gstr3b = context.reports.gstr3b(period);
        if (!m_gstr1)
            m_gstr1 = context.reports.gstr1(period);
        m_gst->setContent(period, m_summary, *m_gstr3b, *m_gstr1, business.homeCurrency);
        // Keyed by the financial year chosen in the header, not by the tax period: stepping from
        // May to June renews the figures above but leaves this list alone.
        const Key yearKey { context.revision, Period::fy(context.year) };
        if (m_invalidKey != yearKey) {
            m_invalidKey = yearKey;
            m_invalid->setDocuments(context.reports.invalidGSTINs(yearKey.period));
        }
    } else if (vat) {
        showVat(vatLines(m_summary, business.taxName), business.homeCurrency);
    } else {
        if (!m_turnover)
            m_turnover = context.reports.income(period, IncomeBasis::accrual);
        m_sentence->setTextIfChanged(turnoverSentence(business.regime, *m_turnover, business.homeCurrency));
    }
    // Comes after setDocuments, so that it judges the new list. The gst test is needed as well,
    // since the card keeps the documents of an earlier refresh when the regime changes.
    m_invalid->setVisible(gst && m_invalid->hasDocuments());
}
