#include "ExpensesView.h"

#include "EditorHeader.h"
#include "ExpenseEditor.h"
#include "ExpenseListColumn.h"
#include "ExpenseListView.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/ReceiptIntake.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Pieces/Surfaces.h"
#include "Pieces/VorraButton.h"
#include "Theme/Theme.h"
#include "Views/EmptyState.h"
#include "Views/PaneFocus.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the pane showed, once it gives way: hidden before it goes, so that a box in it left holding
// text is left as a box going from the screen is, and says which value it kept.
struct HiddenThenDeleted {
    void operator()(QWidget* widget) const
    {
        widget->hide();
        delete widget;
    }
};
using OldContent = std::unique_ptr<QWidget, HiddenThenDeleted>;

} // namespace

ExpensesView::ExpensesView(AppModel& model, QWidget* parent)
    : ScreenView(parent)
    , m_model(model)
    , m_list(new ExpenseListColumn(model))
    , m_pane(new QWidget)
    , m_paneLayout(new QVBoxLayout(m_pane))
{
    setObjectName(u"expensesView"_s);
    m_paneLayout->setContentsMargins(0, 0, 0, 0);
    m_paneLayout->setSpacing(0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_list);
    row->addWidget(new Hairline(Qt::Vertical));
    row->addWidget(m_pane, 1);

    // Once the window has drawn what changed and waited a moment for more (a key held down moves
    // through the list faster than this).
    m_spareTimer.setSingleShot(true);
    m_spareTimer.setInterval(60);
    connect(&m_spareTimer, &QTimer::timeout, this, &ExpensesView::prepareSpare);

    watch(&OpenBooks::of(model), &OpenBooks::libChanged);
    watch(&Selection::of(model), &Selection::selectedExpenseChanged);
    watch(&ScreenState::of(model), &ScreenState::expenseSearchChanged);
    watch(&ScreenState::of(model), &ScreenState::expenseFilterChanged);
    refresh();
}

void ExpensesView::refresh()
{
    m_list->refresh();
    showSelected();
    // The editor the next pick opens, made once the screen has been still for a moment.
    if (!m_spare)
        m_spareTimer.start();
}

void ExpensesView::showSelected()
{
    const std::optional<QUuid> selected = Selection::of(m_model).selectedExpense();
    const std::optional<Expense> stored = selected ? OpenBooks::of(m_model).expense(selected) : std::nullopt;
    if (stored) {
        if (m_editor && m_editor->id() == *selected) {
            m_editor->refresh(*stored);
            return;
        }
        // Another expense: a fresh editor, nothing of the last one carried over. It shows and takes
        // the keyboard before the old one goes, so the focus passes straight across (a pane that
        // goes with the focus sends it to the window's first stop first).
        const PaneFocus focus({ m_editor, m_empty });
        const OldContent oldEditor(std::exchange(m_editor, nullptr));
        const OldContent oldEmpty(std::exchange(m_empty, nullptr));
        m_editor = takeSpare();
        m_editor->open(*stored);
        m_paneLayout->addWidget(m_editor);
        m_editor->show();
        if (Selection::of(m_model).takeFresh(*selected))
            PaneFocus::give(m_editor->header()->vendor());
        else
            focus.handTo(m_editor->header()->vendor());
        return;
    }

    const bool noBooks = OpenBooks::of(m_model).lib().expenses.isEmpty();
    if (!m_editor && m_empty && m_emptyForNoBooks == noBooks)
        return;
    const PaneFocus focus({ m_editor, m_empty });
    const OldContent oldEditor(std::exchange(m_editor, nullptr));
    const OldContent oldEmpty(std::exchange(m_empty, nullptr));
    AppModel& model = m_model;
    if (noBooks) {
        m_empty = new EmptyState(u"scroll"_s, u"No slips in the vorra yet"_s,
            u"Drop a receipt photo, PDF or saved email anywhere in this window. Vorra reads the vendor, date, total "
            u"and tax on this computer."_s,
            u"Choose Receipts…"_s, [&model] { ReceiptIntake::chooseReceipts(model, std::nullopt); });
    } else {
        m_empty = new EmptyState(u"scroll"_s, u"Pick a slip"_s,
            u"Choose an expense on the left to see its receipt and details."_s, std::nullopt,
            [&model] { ReceiptIntake::chooseReceipts(model, std::nullopt); });
    }
    m_empty->setObjectName(u"expensesEmpty"_s);
    m_emptyForNoBooks = noBooks;
    m_paneLayout->addWidget(m_empty);
    m_empty->show();
    focus.handTo(m_empty->button() ? static_cast<QWidget*>(m_empty->button()) : m_list->view());
}

ExpenseEditor* ExpensesView::takeSpare()
{
    ExpenseEditor* editor = std::exchange(m_spare, nullptr);
    if (!editor)
        editor = new ExpenseEditor(m_model, m_pane);
    editor->setObjectName(u"expenseEditor"_s);
    return editor;
}

void ExpensesView::prepareSpare()
{
    if (m_spare || !isVisible())
        return;
    // Hidden, and named apart from the editor shown, until it is taken.
    m_spare = new ExpenseEditor(m_model, m_pane);
    m_spare->setObjectName(u"spareExpenseEditor"_s);
    m_spare->hide();
    m_spare->ensurePolished();
}

QWidget* ExpensesView::entryStop() const
{
    return m_list->view();
}
