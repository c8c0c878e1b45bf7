#pragma once

#include "BillableList.h"
#include "ReportContext.h"

#include <optional>

class EmptyState;
class FullHeightList;

// "Billable": the expenses marked billable and not yet re-billed, one card per client with the
// client's total and "Add to Invoice", which puts all of that client's waiting expenses on a
// draft invoice. Without any card to show (nothing waits, or nothing that waits has a client) it
// says how an expense comes to wait here.
class BillableTab : public ReportTabView {
    Q_OBJECT
public:
    explicit BillableTab(AppModel& model, QWidget* parent = nullptr);

    void refresh(const ReportContext& context) override;

private:
    struct Key {
        quint64 revision;
        QString currency;
        bool operator==(const Key&) const = default;
    };

    EmptyState* m_empty;
    BillableModel* m_cards;
    FullHeightList* m_list;
    std::optional<Key> m_key;
};
