#pragma once

#include "OpenInvoices.h"
#include "ReportContext.h"

#include <optional>

class AgingStrip;
class EmptyState;
class FullHeightList;

// "Owed to you": what clients owe in five columns by days past due, and below them every issued
// invoice with money still due, earliest due date first, each with a "Remind…" button that opens
// the reminder sheet. It covers what is open today, whatever year the screen shows.
class OwedTab : public ReportTabView {
    Q_OBJECT
public:
    explicit OwedTab(AppModel& model, QWidget* parent = nullptr);

    void refresh(const ReportContext& context) override;

private:
    struct Key {
        quint64 revision;
        Day today;
        QString currency;
        bool operator==(const Key&) const = default;
    };

    AgingStrip* m_strip;
    EmptyState* m_empty;
    OpenInvoiceModel* m_invoices;
    FullHeightList* m_list;
    std::optional<Key> m_key;
};
