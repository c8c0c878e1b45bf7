#pragma once

#include "Views/ListColumn.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class AppModel;
class ExpenseListModel;
class ExpenseListView;
class ExpenseRowDelegate;
class NewExpenseButton;
class SearchField;
class SegmentPicker;
class SelectedRowInView;
class ThemedLabel;

// The left column of the expenses screen: the title and the new-expense button, the search field,
// the four filters, and the shown expenses in month groups (or a line saying there are none). It
// keeps no copy of the books: refresh(), which its screen runs first, takes the model's list,
// search text, filter and selection as they are now. Row clicks and the arrow keys select through
// the model; Delete deletes the selected expense.
class ExpenseListColumn : public ListColumn {
    Q_OBJECT
public:
    static constexpr int kWidth = 330;

    explicit ExpenseListColumn(AppModel& model, QWidget* parent = nullptr);

    void refresh();
    // Moves the selection a step through the shown expenses (across months) and scrolls to it.
    void move(int step);

    ExpenseListView* view() const { return m_view; }

    static QString filterTitle(int index);

private:
    AppModel& m_model;
    NewExpenseButton* m_new;
    SearchField* m_search;
    SegmentPicker* m_filters;
    ExpenseListModel* m_rows;
    ExpenseRowDelegate* m_delegate;
    ExpenseListView* m_view;
    ThemedLabel* m_nothing;
    SelectedRowInView* m_inView;
    // The selection the list last brought into view.
    std::optional<QUuid> m_scrolledTo;
};
