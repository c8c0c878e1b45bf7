#pragma once

#include "ExpenseBinding.h"

#include <QScrollArea>

class BottomRow;
class EditorHeader;
class ExpenseTaxCard;
class MoneyCard;
class PurposeCard;
class ReceiptsSection;

// The editor of one expense or mileage trip, made for its identifier and kept only while that
// expense is selected. It holds no copy of the expense: refresh() draws every section from the
// stored one, and every control writes its change straight through the model, one update per
// change. There is no save or cancel.
class ExpenseEditor : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMaxColumn = 760;

    ExpenseEditor(AppModel& model, const QUuid& id, QWidget* parent = nullptr);

    const QUuid& id() const { return m_binding.id(); }
    void refresh();

    EditorHeader* header() const { return m_header; }

private:
    ExpenseBinding m_binding;
    EditorHeader* m_header;
    ReceiptsSection* m_receipts;
    MoneyCard* m_money;
    ExpenseTaxCard* m_tax;
    PurposeCard* m_purpose;
    BottomRow* m_bottom;
};
