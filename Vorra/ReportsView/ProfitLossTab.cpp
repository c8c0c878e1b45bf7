/*
 * Puts a picker for the income basis above the monthly table and a note that explains the chosen
 * basis. A choice in the picker is written to the screen state instead of being applied here; the
 * picker, table and note take their basis from the context passed to refresh. The computed months
 * are kept between refreshes.
 */
#include "ProfitLossTab.h"

#include "ProfitLossTable.h"

#include "AppModel/ScreenState.h"
#include "Fields/SegmentPicker.h"
#include "Pieces/ThemedLabel.h"
#include "Reports/Reports.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

ProfitLossTab::ProfitLossTab(AppModel& model, QWidget* parent)
    : ReportTabView(model, parent)
    , m_basis(new SegmentPicker)
    , m_table(new ProfitLossTable)
    , m_note(new ThemedLabel({}, Theme::Typo::small(), Theme::ink3))
{
    setObjectName(u"profitAndLossTab"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* picker = new QHBoxLayout;
    picker->setSpacing(8);
    picker->addWidget(new ThemedLabel(u"Income"_s, Theme::Typo::body(), Theme::ink));
    QStringList titles;
    // The titles follow the order of allCases, so a segment's index leads back to its basis in the
    // handler below and in refresh.
    for (IncomeBasis basis : allCases<IncomeBasis>())
        titles.append(title(basis));
    m_basis->setObjectName(u"incomeBasis"_s);
    m_basis->setAccessibleName(u"Income"_s);
    m_basis->setItems(titles);
    connect(m_basis, &SegmentPicker::selectionChosen, this,
        [this](int index) { ScreenState::of(m_model).setReportBasis(allCases<IncomeBasis>().at(index)); });
    picker->addWidget(m_basis);
    picker->addStretch(1);
    column->addLayout(picker);
    column->addWidget(m_table);
    m_note->setWordWrap(true);
    column->addWidget(m_note);
}

QString ProfitLossTab::note() const
{
    return m_note->text();
}

void ProfitLossTab::refresh(const ReportContext& context)
{
    // Covers just what the months are computed from. The day and the home currency are left out
    // because they change only how the rows are shown, and the table receives both on every
    // refresh.
    const Key key { context.revision, context.year, context.basis };
    if (m_key != key) {
        m_rows = context.reports.months(context.year, context.basis);
        m_key = key;
    }
    // Also brings the picker into line when the basis was changed somewhere other than here.
    m_basis->setSelection(int(allCases<IncomeBasis>().indexOf(context.basis)));
    m_table->setRows(m_rows, context.basis, context.lib.business.homeCurrency, context.today);
    m_note->setTextIfChanged(context.basis == IncomeBasis::accrual
            ? u"Income is the taxable value of invoices issued in each month, less credit notes. Expenses count net of tax you reclaim."_s
            : u"Income is the taxable share of payments received (TDS included) in each month."_s);
}
