/*
 * Shows a client's unbilled expenses as check boxes and hands the ticked ones to
 * DocumentActions::rebill. m_picked holds the ticks by expense id and m_listed the ids in the
 * order drawn; the two together decide what is billed. refresh() makes the rows anew from the
 * books, reading the ticks back from m_picked, so a redraw doesn't undo a choice. The constructor
 * must fill m_picked before the first drawing.
 */
#include "RebillSheet.h"

#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"
#include "SheetFrame.h"
#include "SheetList.h"
#include "SheetParts.h"

#include "Books/Expenses.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/PlainText.h"
#include "Theme/Typo.h"
#include "Views/TabOrder.h"

#include <QCheckBox>
#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kRebillWidth = 520;
constexpr int kRebillRowPadding = 6;
} // namespace

RebillSheet::RebillSheet(AppModel& model, const Sheet& sheet, QWidget* parent)
    : SheetDialog(model, sheet, kRebillWidth, u"Re-bill expenses"_s, u"To "_s, parent)
    , m_clientID(sheet.record)
{
    m_list = new SheetList(kMaxListHeight);
    m_list->setObjectName(u"expenses"_s);
    frame()->addItem(m_list);

    VorraButton* addButton = makePrimaryButton(u"Add to Invoice"_s);
    connect(addButton, &QAbstractButton::clicked, this, &RebillSheet::add);
    m_cancel = makeCancelButton();
    frame()->addItem(buttonRow({ m_cancel, addButton }));

    // Every expense listed when the sheet opens starts ticked.
    for (const Expense& expense : unbilledExpenses(OpenBooks::of(this->model()).lib(), m_clientID))
        m_picked.insert(expense.id);
    refreshNow();
}

// When the client is no longer in the books the subtitle is left without a name; add() deals with
// that case by closing the sheet.
void RebillSheet::refresh()
{
    const Library& lib = OpenBooks::of(model()).lib();
    const std::optional<Client> client = lib.client(m_clientID);
    frame()->setSubtitle(u"To "_s + (client ? client->name : QString()));

    const QList<Expense> expenses = unbilledExpenses(lib, m_clientID);
    rebuildRows(expenses);
    showPicked();
}

// An expense that leaves the list keeps its id in m_picked but not in m_listed, so it isn't
// billed; should it come back, its box is ticked again.
void RebillSheet::rebuildRows(const QList<Expense>& expenses)
{
    m_list->clear();
    m_listed.clear();
    QList<QWidget*> rows;
    for (const Expense& expense : expenses) {
        m_listed.append(expense.id);
        rows.append(makeRow(expense));
        m_list->addRow(rows.last());
    }
    m_list->fit();
    // The rows, made after the buttons, are read before them: "Add to Invoice" after the last choice.
    TabOrder::placeBefore(rows, m_cancel);
}

QWidget* RebillSheet::makeRow(const Expense& expense)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, kRebillRowPadding, 0, kRebillRowPadding);
    line->setSpacing(8);
    // An ampersand in a vendor's name would otherwise be taken by the check box as a shortcut mark
    // and vanish from the text.
    auto* box = new QCheckBox(escapeMnemonic(expense.date.formatted(u"d MMM") + u" · "_s + expense.vendor));
    box->setFont(Theme::Typo::body());
    // The text's own width is ignored, so a long vendor name can't widen the row.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Set before toggled is connected, so drawing the row doesn't run the handler.
    box->setChecked(m_picked.contains(expense.id));
    // The id is captured by value because the box outlives the expense reference.
    connect(box, &QCheckBox::toggled, this, [this, id = expense.id](bool on) {
        if (on)
            m_picked.insert(id);
        else
            m_picked.remove(id);
        showPicked();
    });
    line->addWidget(box, 1);
    line->addWidget(
        new ThemedLabel(SheetParts::money(expense.cost(), expense.currency), Theme::Typo::amount(), Theme::ink));
    return row;
}

// A QSet has no order of its own, so the walk follows m_listed: with A, B, C listed and C, A
// ticked the result is A, C.
QList<QUuid> RebillSheet::pickedInOrder() const
{
    QList<QUuid> picked;
    for (const QUuid& id : m_listed) {
        if (m_picked.contains(id))
            picked.append(id);
    }
    return picked;
}

void RebillSheet::showPicked()
{
    setPrimaryEnabled(!pickedInOrder().isEmpty(), u"Add to Invoice needs an expense ticked."_s);
}

// The client is looked up again at the press, since it may have been deleted while the sheet was
// open; nothing is written then, and the sheet closes as cancelled.
void RebillSheet::add()
{
    const QList<QUuid> expenses = pickedInOrder();
    if (!OpenBooks::of(model()).lib().client(m_clientID)) {
        reject(); // the client has gone
        return;
    }
    if (expenses.isEmpty())
        return;
    DocumentActions::rebill(model(), expenses, m_clientID);
    accept();
}
