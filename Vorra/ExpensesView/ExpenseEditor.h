#pragma once

#include "ExpenseBinding.h"

#include <QScrollArea>

class BottomRow;
class EditorHeader;
class ExpenseTaxCard;
class MoneyCard;
class PurposeCard;
class ReceiptsSection;

// The editor of one expense or mileage trip, given its identifier once and kept only while that
// expense is selected. It may be made ahead, for no expense yet, and opened later: made fresh
// for each expense, nothing of another carries over. It holds no copy of the expense: refresh()
// draws every section from the stored one, and every control writes its change straight through
// the model, one update per change. There is no save or cancel.
class ExpenseEditor : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMaxColumn = 760;

    explicit ExpenseEditor(AppModel& model, QWidget* parent = nullptr);

    // Shows the expense, the stored one given; an editor opens once.
    void open(const Expense& expense);
    const QUuid& id() const { return m_binding.id(); }
    void refresh();
    // Draws every section from the stored expense, found by the caller.
    void refresh(const Expense& stored);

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
