/*
 * Stacks the aging strip over either the list of open invoices or a message that nothing is owed.
 * A refresh pulls fresh figures only when the books, the day or the home currency have changed. A
 * click on a row's button travels from the delegate's signal to the screen state, which opens the
 * reminder sheet.
 */
#include "OwedTab.h"

#include "AgingStrip.h"
#include "FullHeightList.h"

#include "AppModel/AppModel.h"
#include "AppModel/ScreenState.h"
#include "Reports/Reports.h"
#include "Views/EmptyState.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

OwedTab::OwedTab(AppModel& model, QWidget* parent)
    : ReportTabView(model, parent)
    , m_strip(new AgingStrip)
    , m_empty(new EmptyState(u"checkmark.seal"_s, u"All paid up"_s, u"Nobody owes you anything."_s, std::nullopt, {}))
    , m_invoices(new OpenInvoiceModel(this))
    , m_list(new FullHeightList)
{
    setObjectName(u"owedTab"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_strip);
    m_empty->setObjectName(u"owedEmpty"_s);
    column->addWidget(m_empty);
    m_list->setObjectName(u"openInvoices"_s);
    m_list->setAccessibleName(u"Open invoices"_s);
    m_list->setUniformItemSizes(true);
    m_list->setModel(m_invoices);
    // setItemDelegate does not take ownership, so the list is made the delegate's parent to delete
    // it.
    auto* delegate = new OpenInvoiceDelegate(m_list);
    m_list->setItemDelegate(delegate);
    connect(delegate, &OpenInvoiceDelegate::remindClicked, this,
        [this](const QUuid& id) { ScreenState::of(m_model).setSheet(Sheet::reminder(id)); });
    column->addWidget(m_list);
}

void OwedTab::refresh(const ReportContext& context)
{
    const Key key { context.revision, context.today, context.lib.business.homeCurrency };
    // An empty m_key equals no key, so the first refresh always goes through.
    if (m_key == key)
        return;
    m_key = key;
    m_strip->setRows(context.reports.aging(), key.currency);
    m_invoices->setRows(OpenInvoiceModel::rowsOf(context.lib, context.today, m_model.documentFigures()));
    // Read after setRows, as the choice between message and list depends on the new rows.
    const bool none = m_invoices->rowCount() == 0;
    m_empty->setVisible(none);
    m_list->setVisible(!none);
    m_list->fitToRows();
}
