/*
 * Runs the reports screen: choices go to ScreenState or, for the tax period, to m_tax, and
 * refresh() then brings the pickers and the tab in view up to date. Signals of the books and the
 * screen state ask for that refresh, while the tax setters call refresh() themselves because m_tax
 * has no signal. The constructor creates the tab views before it binds and refreshes, since
 * refresh() looks them up in m_tabViews.
 */
#include "ReportsView.h"

#include "BillableTab.h"
#include "OwedTab.h"
#include "ProfitLossTab.h"
#include "ReportContext.h"
#include "ReportTabs.h"
#include "SpendingTab.h"
#include "TaxTab.h"

#include "AppModel/AppModel.h"
#include "AppModel/Exports.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "Fields/PopUpPicker.h"
#include "Fields/SegmentPicker.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Reports/Reports.h"
#include "Views/MeasuredColumn.h"
#include "Views/PageFit.h"
#include "Views/PageHeader.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QString subtitleOf(const FinancialYear& year, const QString& currency)
{
    return u"Year "_s + year.label() + u" \u00B7 "_s + Period::fy(year).label() + u" \u00B7 amounts in "_s + currency;
}

} // namespace

ReportsView::ReportsView(AppModel& model, QWidget* parent)
    : ScreenView(parent)
    , m_model(model)
    , m_tax { TaxPeriod::quarter, Day::today() }
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new PageHeader(u"Reports"_s,
        subtitleOf(ScreenState::of(m_model).reportFY(), OpenBooks::of(m_model).lib().business.homeCurrency),
        headerControls());
    column->addWidget(m_header);

    m_tabs = new SegmentPicker;
    m_tabs->setObjectName(u"reportTabs"_s);
    m_tabs->setAccessibleName(u"Report"_s);
    QStringList titles;
    for (const ReportTabRow& row : reportTabs())
        titles.append(row.title);
    m_tabs->setItems(titles);
    // A segment's index is its row in reportTabs(), as the titles were added in that order. The
    // choice only goes to the model; reportTabChanged then asks for the redraw.
    connect(m_tabs, &SegmentPicker::selectionChosen, this,
        [this](int index) { ScreenState::of(m_model).setReportTab(reportTabs().at(index).id); });
    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(m_tabs);
    tabRow->addStretch(1);
    auto* tabColumn = new MeasuredColumn;
    tabColumn->setContentsMargins(24, 0, 24, 14);
    tabColumn->addLayout(tabRow);
    column->addLayout(tabColumn);

    auto* scroll = new QScrollArea;
    scroll->setAccessibleName(u"Report"_s);
    // The keyboard stops at what the report holds (its tables, its rows), which comes into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    auto* stack = new MeasuredColumn(page);
    stack->setContentsMargins(24, 0, 24, 30);
    stack->setSpacing(0);
    for (const ReportTabRow& row : reportTabs()) {
        ReportTabView* tab = row.make(m_model);
        m_tabViews.insert(row.id, tab);
        // Every tab starts hidden and unfilled; refresh() fills and shows the chosen one.
        tab->hide();
        stack->addWidget(tab);
    }
    stack->addStretch(1);
    scroll->setWidget(page);
    fitPageToView(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // tax() reads m_tabViews, so these connections must come after the loop that fills it.
    connect(tax(), &TaxTab::scopeChosen, this, &ReportsView::setTaxScope);
    connect(tax(), &TaxTab::stepRequested, this, &ReportsView::stepTaxPeriod);

    bind();
    refresh();
}

ReportsView::~ReportsView() = default;

// The static cast relies on the tax row of reportTabs() making a TaxTab.
TaxTab* ReportsView::tax() const
{
    return static_cast<TaxTab*>(m_tabViews.value(ReportTab::tax));
}

QWidget* ReportsView::headerControls()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_years = new PopUpPicker(110);
    m_years->setObjectName(u"yearPicker"_s);
    m_years->setFixedWidth(110);
    m_years->setAccessibleName(u"Financial year"_s);
    // QComboBox sends activated for a user's choice and not when code changes the index, so
    // refilling the picker in showYears() does not write a year back to the model.
    connect(m_years, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_yearList.size())
            ScreenState::of(m_model).setReportFY(m_yearList.at(index));
    });
    auto* exportButton = new VorraButton(VorraButton::Kind::secondary, u"Export CSV\u2026"_s);
    exportButton->setObjectName(u"exportCSV"_s);
    connect(exportButton, &QAbstractButton::clicked, this, &ReportsView::exportCurrent);
    auto* bundle = new VorraButton(VorraButton::Kind::primary, u"Year-End Bundle\u2026"_s);
    bundle->setObjectName(u"yearEndBundle"_s);
    bundle->setSymbol(u"shippingbox"_s);
    connect(
        bundle, &QAbstractButton::clicked, this, [this] { ScreenState::of(m_model).setSheet(Sheet::exportYear()); });
    row->addWidget(m_years, 0, Qt::AlignVCenter);
    row->addWidget(exportButton, 0, Qt::AlignVCenter);
    row->addWidget(bundle, 0, Qt::AlignVCenter);
    return box;
}

void ReportsView::bind()
{
    connect(&OpenBooks::of(m_model), &OpenBooks::libChanged, this, &ReportsView::requestRefresh);
    for (auto signal :
        { &ScreenState::reportTabChanged, &ScreenState::reportFYChanged, &ScreenState::reportBasisChanged })
        connect(&ScreenState::of(m_model), signal, this, &ReportsView::requestRefresh);
    connect(&ScreenState::of(m_model), &ScreenState::screenChanged, this, &ReportsView::screenChanged);
    // Takes the present screen as the starting point, so a view built while reports are already
    // showing does not count as newly entered.
    m_entered = ScreenState::of(m_model).screen() == Screen::reports;
}

void ReportsView::screenChanged()
{
    const bool entered = ScreenState::of(m_model).screen() == Screen::reports;
    // Only a change from another screen to this one resets the tax period; a signal that arrives
    // while already here keeps the user's choice.
    if (entered && !m_entered) {
        m_tax = { TaxPeriod::quarter, Day::today() };
        refresh(); // before the screen is first drawn again
    }
    m_entered = entered;
}

QList<FinancialYear> ReportsView::yearsOf(const Library& library, const Day& today)
{
    // Every year shares the books' first month, so a year is its start year.
    QSet<qint64> starts;
    for (const Document& d : library.documents)
        starts.insert(library.fy(d.issueDate).startYear);
    for (const Expense& e : library.expenses)
        starts.insert(library.fy(e.date).startYear);
    // Today's year goes in even when it holds nothing, so the list is never empty.
    starts.insert(library.fy(today).startYear);
    QList<qint64> sorted(starts.cbegin(), starts.cend());
    // The set has dropped duplicates but has no order. Start years 2022 and 2024 from the books
    // and 2025 from today come out as 2025, 2024, 2022.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    QList<FinancialYear> years;
    for (qint64 start : std::as_const(sorted))
        years.append({ start, library.fyStart() });
    return years;
}

// Worked out on each call from the tax choice, the model's year and the books' first month, so it
// follows a change in any of them.
Period ReportsView::taxPeriod() const
{
    return m_tax.period(ScreenState::of(m_model).reportFY(), OpenBooks::of(m_model).lib().fyStart());
}

void ReportsView::setTaxScope(int scope)
{
    m_tax.scope = scope;
    refresh();
}

void ReportsView::stepTaxPeriod(int direction)
{
    m_tax.step(direction);
    refresh();
}

// Takes the choices from the model at the moment of the call, not from what a tab last drew.
ReportExport ReportsView::currentExport() const
{
    return ReportExport::of(OpenBooks::of(m_model).lib(), ScreenState::of(m_model).reportTab(),
        ScreenState::of(m_model).reportFY(), ScreenState::of(m_model).reportBasis(), taxPeriod());
}

void ReportsView::exportCurrent()
{
    const ReportExport chosen = currentExport();
    m_model.exports().exportCSV(chosen.table, chosen.name);
}

void ReportsView::showYears(const QList<FinancialYear>& years)
{
    // An equal list leaves the picker's items alone. m_yearList must stay in step with them,
    // because the picker's handler uses the item index to look up the year.
    if (years != m_yearList) {
        m_yearList = years;
        m_years->clear();
        for (const FinancialYear& year : years)
            m_years->addTagged(year.label(), year.label());
    }
    // Outside the condition, since the chosen year can change while the list stays the same.
    m_years->selectTag(ScreenState::of(m_model).reportFY().label());
}

void ReportsView::refresh()
{
    const Library& lib = OpenBooks::of(m_model).lib();
    const Day today = Day::today();
    // The years on offer depend on the books and on today, and this key saves walking all
    // documents and expenses on each refresh. On the first call m_yearsKey is empty and differs
    // from any key, so the list is filled.
    const YearsKey yearsKey { OpenBooks::of(m_model).revision(), today };
    if (m_yearsKey != yearsKey) {
        m_yearsKey = yearsKey;
        showYears(yearsOf(lib, today));
    } else {
        m_years->selectTag(ScreenState::of(m_model).reportFY().label());
    }
    if (ThemedLabel* subtitle = m_header->subtitleLabel())
        subtitle->setTextIfChanged(subtitleOf(ScreenState::of(m_model).reportFY(), lib.business.homeCurrency));
    const ReportTab shown = ScreenState::of(m_model).reportTab();
    for (qsizetype i = 0; i < reportTabs().size(); ++i) {
        if (reportTabs().at(i).id == shown)
            m_tabs->setSelection(int(i));
    }
    // Handed over before the tab's own refresh() below, so that the tax tab has the current choice
    // by then.
    tax()->setPeriodChoice(m_tax);

    // The context holds references to the library and to this local object, so a tab must not keep
    // the context after its refresh() returns.
    const Reports reports(lib, today);
    const ReportContext context { lib, OpenBooks::of(m_model).revision(), today, ScreenState::of(m_model).reportFY(),
        ScreenState::of(m_model).reportBasis(), taxPeriod(), reports };
    // The other tabs are hidden before the chosen one is shown, so two reports never share the
    // page. A newly chosen tab is still hidden while it refreshes and appears with its content up
    // to date.
    for (auto it = m_tabViews.cbegin(); it != m_tabViews.cend(); ++it) {
        if (it.key() != shown)
            it.value()->hide();
    }
    ReportTabView* tab = m_tabViews.value(shown);
    tab->refresh(context);
    tab->show();
}
