/*
 * Connects the search field, the filters and the list to the state the model shares. The controls
 * only write to ScreenState, Selection or ExpenseActions; what they show comes back through
 * refresh(), which updates the rows first and then places the selection among them. Stepping with
 * the keys also goes through Selection, and scrolls by itself.
 */
#include "ExpenseListColumn.h"

#include "ExpenseListModel.h"
#include "ExpenseListView.h"
#include "ExpenseRowDelegate.h"
#include "NewExpenseButton.h"

#include "Accessibility/Accessible.h"
#include "Accessibility/AccessibleRows.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Fields/SearchField.h"
#include "Fields/SegmentPicker.h"
#include "Focus/SelectedRowInView.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"

using namespace Qt::Literals::StringLiterals;

QString ExpenseListColumn::filterTitle(int index)
{
    // An index outside the list, such as -1, falls back to the filter for all and so gives "All".
    switch (ExpenseFilters::all().value(index, ExpenseFilter::all)) {
    case ExpenseFilter::all:
        return u"All"_s;
    case ExpenseFilter::billable:
        return u"Billable"_s;
    case ExpenseFilter::noReceipt:
        return u"No receipt"_s;
    case ExpenseFilter::thisMonth:
        return u"This month"_s;
    }
    return {};
}

// Members are built in the order the header declares them, so m_view has to stay ahead of
// m_inView, which is made from it.
ExpenseListColumn::ExpenseListColumn(AppModel& model, QWidget* parent)
    : ListColumn({ .width = kWidth, .side = 16 }, parent)
    , m_model(model)
    , m_new(new NewExpenseButton(model))
    , m_search(new SearchField(u"Vendor, category, amount"_s))
    , m_filters(new SegmentPicker)
    , m_rows(new ExpenseListModel(model, this))
    , m_delegate(new ExpenseRowDelegate(model, this))
    , m_view(new ExpenseListView)
    , m_nothing(new ThemedLabel(QString(), Theme::Typo::body(), Theme::ink3))
    , m_inView(new SelectedRowInView(m_view))
{
    setObjectName(u"expenseList"_s);
    m_rows->setObjectName(u"expenseListModel"_s);
    titleLabel()->setText(u"Expenses"_s);
    setNewButton(m_new, Qt::AlignVCenter);

    m_search->setObjectName(u"expenseSearch"_s);
    Accessible::setName(m_search, u"Search expenses"_s);
    connect(m_search, &SearchField::textEdited, this,
        [this](const QString& text) { ScreenState::of(m_model).setExpenseSearch(text); });

    QStringList titles;
    // Titles follow the order of ExpenseFilters::all(), so a picker index is also a place in that
    // list; the handler below and refresh() both count on it.
    for (int i = 0; i < ExpenseFilters::all().size(); ++i)
        titles.append(filterTitle(i));
    m_filters->setItems(titles);
    m_filters->setObjectName(u"expenseFilters"_s);
    m_filters->setAccessibleName(u"Show"_s);
    connect(m_filters, &SegmentPicker::selectionChosen, this, [this](int index) {
        if (index >= 0 && index < ExpenseFilters::all().size())
            ScreenState::of(m_model).setExpenseFilter(ExpenseFilters::all().at(index));
    });

    addControl(m_search);
    addControl(m_filters, Qt::AlignLeft);

    m_view->setListModel(m_rows, m_delegate);
    m_view->setObjectName(u"expenseRows"_s);
    connect(m_view, &ExpenseListView::rowPressed, this, [this](int row) {
        // A row counts expenses only, without the month headers, so it indexes rows() directly.
        if (row >= 0 && row < m_rows->rows().size())
            Selection::of(m_model).setSelectedExpense(m_rows->rows().at(row).id);
    });
    connect(m_view, &ExpenseListView::stepped, this, &ExpenseListColumn::move);
    connect(m_view, &ExpenseListView::deletePressed, this, [this] {
        if (const std::optional<QUuid> selected = Selection::of(m_model).selectedExpense())
            ExpenseActions::deleteExpense(m_model, *selected);
    });

    m_nothing->setObjectName(u"expenseListEmpty"_s);
    m_nothing->setAlignment(Qt::AlignCenter);
    m_nothing->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setList(m_view, m_nothing);
}

void ExpenseListColumn::refresh()
{
    m_search->setText(ScreenState::of(m_model).expenseSearch());
    m_filters->setSelection(int(ExpenseFilters::all().indexOf(ScreenState::of(m_model).expenseFilter())));
    // Comes before any rowOf() below, which must search the new rows.
    const bool changed = m_rows->refresh();
    const std::optional<QUuid> selected = Selection::of(m_model).selectedExpense();
    // Read before the delegate takes the new selection, as the old row has to be repainted too.
    const std::optional<QUuid> before = m_delegate->selectedID();
    m_delegate->setSelectedID(selected);
    // A selection made elsewhere (a new expense, a filed receipt, a link) comes into view, also
    // when it was made before the list had its size; the list is left where the user scrolled it
    // otherwise.
    if (selected != m_scrolledTo) {
        // Noted even when no row shows the expense, so the same selection is not handled again
        // here when a later search brings it back.
        m_scrolledTo = selected;
        // -1 when nothing is selected or the filter hides it, and then nothing is announced. The
        // announcement needs the item, which counts headers: with two expenses in the newest
        // month, the first of the next month is row 2 but item 2 + 1 + 1 = 4.
        const int row = m_rows->rowOf(selected);
        m_inView->follow();
        // The keyboard moved with the selection: said as the row it is on.
        if (row >= 0)
            AccessibleRowList::announce(m_view, m_rows->itemOfRow(row));
    }
    showEmpty(m_rows->rows().isEmpty());
    m_nothing->setTextIfChanged(
        OpenBooks::of(m_model).lib().expenses.isEmpty() ? u"Nothing here."_s : u"No expenses match."_s);
    // The same rows: only the selection's old and new rows change.
    if (changed) {
        m_view->viewport()->update();
    } else if (before != selected) {
        // Either expense may be off the list, so updateRow() can be handed -1. With the same rows
        // and the same selection, nothing is repainted here.
        m_view->updateRow(m_rows->rowOf(before));
        m_view->updateRow(m_rows->rowOf(selected));
    }
}

void ExpenseListColumn::move(int step)
{
    const ExpenseRows& shown = m_rows->rows();
    // Must come before the clamp, whose upper bound would be -1, below its lower bound of 0.
    if (shown.isEmpty())
        return;
    const int current = m_rows->rowOf(Selection::of(m_model).selectedExpense());
    // With nothing selected, current is -1, so a step of 1 or of -1 lands on row 0. On the last of
    // five rows, 4 + 1 is held at 4.
    const int next = std::clamp(current + step, 0, int(shown.size()) - 1);
    Selection::of(m_model).setSelectedExpense(shown.at(next).id);
    m_view->ensureRowVisible(next);
}
