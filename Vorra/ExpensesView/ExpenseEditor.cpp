#include "ExpenseEditor.h"
#include "AppModel/OpenBooks.h"

#include "BottomRow.h"
#include "EditorHeader.h"
#include "ExpenseTaxCard.h"
#include "Fields/KTextArea.h"
#include "MoneyCard.h"
#include "PurposeCard.h"
#include "ReceiptsSection.h"

#include "Pieces/LinkButton.h"
#include "Pieces/Surfaces.h"
#include "Pieces/VorraButton.h"
#include "Theme/Theme.h"
#include "Views/MeasuredColumn.h"
#include "Views/PageFit.h"
#include "Views/RecordEditor.h"
#include "Views/TabOrder.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

ExpenseEditor::ExpenseEditor(AppModel& model, QWidget* parent)
    : QScrollArea(parent)
    , m_binding(model)
    , m_header(new EditorHeader(m_binding))
    , m_receipts(new ReceiptsSection(m_binding))
    , m_money(new MoneyCard(m_binding))
    , m_tax(new ExpenseTaxCard(m_binding))
    , m_purpose(new PurposeCard(m_binding))
    , m_bottom(new BottomRow(m_binding))
{
    // The editor's controls take the keyboard; the scrolling follows them.
    setFocusPolicy(Qt::NoFocus);
    setObjectName(u"expenseEditor"_s);
    RecordEditor::mark(this, RecordEditor::Edits::expense);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The editor's column takes the pane's width up to its measure; on a wider pane it stands in the
    // middle of the pane, scroll bar included, so it stays put whether the bar shows or not.
    auto* page = new Surface(Theme::paper);
    auto* column = new MeasuredColumn(page);
    column->setMeasure(kMaxColumn - 2 * 28);
    column->setContentsMargins(28, 30, 28, 30);
    column->setSpacing(18);
    column->addWidget(m_header);
    column->addWidget(m_receipts);
    column->addWidget(m_money);
    column->addWidget(m_tax);
    column->addWidget(m_purpose);
    column->addWidget(m_bottom);
    column->addStretch(1);
    setWidget(page);
    fitPageToView(this);
    // Every field first, wherever its card puts it, the buttons that make, move or replace records
    // after them: a new project (which the expense moves into), reading the receipt again (which
    // replaces what was typed), putting the expense on an invoice (which makes one and goes to it)
    // and deleting it.
    TabOrder::placeLast(page,
        { m_purpose->newProjectButton(), m_receipts->readAgainButton(), m_purpose->addToInvoiceButton(),
            m_bottom->deleteButton() });
}

void ExpenseEditor::open(const Expense& expense)
{
    Q_ASSERT(m_binding.id().isNull());
    m_binding.bind(expense.id);
    refresh(expense);
}

void ExpenseEditor::refresh()
{
    // One read of the stored expense draws every section.
    refresh(m_binding.read());
}

void ExpenseEditor::refresh(const Expense& expense)
{
    const Library& library = OpenBooks::of(m_binding.model()).lib();
    m_header->display(expense, library);
    m_receipts->display(expense);
    m_money->display(expense, library);
    m_tax->setVisible(expense.kind == ExpenseKind::regular);
    if (expense.kind == ExpenseKind::regular)
        m_tax->display(expense, library);
    m_purpose->display(expense, library);
    m_bottom->display(expense, library);
}
