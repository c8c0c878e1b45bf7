/*
 * Shows the waiting expenses as cards in a full-height list, or an empty state in the list's
 * place. The constructor joins model, delegate and list and passes a pressed button on to
 * DocumentActions::rebill; refresh refills the model from the reports.
 */
#include "BillableTab.h"

#include "FullHeightList.h"

#include "AppModel/DocumentActions.h"
#include "Reports/Reports.h"
#include "Views/EmptyState.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

BillableTab::BillableTab(AppModel& model, QWidget* parent)
    : ReportTabView(model, parent)
    , m_empty(new EmptyState(u"arrow.uturn.forward"_s, u"Nothing to re-bill"_s,
          u"Mark an expense Billable and choose a client, and it waits here until it\u2019s on an invoice."_s,
          std::nullopt, {}))
    , m_cards(new BillableModel(this))
    , m_list(new FullHeightList)
{
    setObjectName(u"billableTab"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_empty->setObjectName(u"billableEmpty"_s);
    column->addWidget(m_empty);
    m_list->setObjectName(u"billableCards"_s);
    m_list->setAccessibleName(u"Billable expenses"_s);
    m_list->setModel(m_cards);
    // The view does not take ownership of its delegate, so the list is made its parent.
    auto* delegate = new BillableDelegate(m_list);
    m_list->setItemDelegate(delegate);
    connect(delegate, &BillableDelegate::addToInvoice, this, [this](const QList<QUuid>& expenses, const QUuid& client) {
        DocumentActions::rebill(m_model, expenses, client);
    });
    column->addWidget(m_list);
}

void BillableTab::refresh(const ReportContext& context)
{
    const Key key { context.revision, context.lib.business.homeCurrency };
    // m_key starts empty, so the first refresh always fills the list; later ones do so only for a
    // new revision or home currency.
    if (m_key == key)
        return;
    m_key = key;
    m_cards->setCards(BillableModel::cardsOf(context.lib, context.reports.unbilled()), key.currency);
    const bool none = m_cards->rowCount() == 0;
    m_empty->setVisible(none);
    m_list->setVisible(!none);
    // Must follow setCards, since the height is measured from the rows the model has now.
    m_list->fitToRows();
}
