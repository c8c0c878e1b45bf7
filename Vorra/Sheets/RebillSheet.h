#pragma once

#include "SheetDialog.h"

#include "Models/Expense.h"

#include <QList>
#include <QSet>
#include <QUuid>

class SheetList;

// Puts a client's billable expenses that are not billed yet onto that client's draft invoice: one
// check box per expense, all ticked when the sheet opens; the model finds or makes the draft and
// adds a line per ticked expense, oldest first.
class RebillSheet : public SheetDialog {
    Q_OBJECT
public:
    RebillSheet(AppModel& model, const Sheet& sheet, QWidget* parent = nullptr);

    // The list is as tall as its rows up to this height, and scrolls beyond it.
    static constexpr int kMaxListHeight = 420;

protected:
    void refresh() override;

private:
    void rebuildRows(const QList<Expense>& expenses);
    QWidget* makeRow(const Expense& expense);
    // The ticked expenses still listed, in list order.
    QList<QUuid> pickedInOrder() const;
    // «Add to Invoice» acts while an expense is ticked.
    void showPicked();
    void add();

    QUuid m_clientID;
    QSet<QUuid> m_picked;
    QList<QUuid> m_listed;

    SheetList* m_list = nullptr;
    QWidget* m_cancel = nullptr;
};
