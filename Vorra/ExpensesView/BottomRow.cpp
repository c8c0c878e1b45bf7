/*
 * Builds the row of actions for an expense and shows the parts that apply to it. The constructor
 * makes every piece and connects it once; display() then only switches pieces on or off and sets
 * the bank text. Clicks go to the actions through the binding, which is asked for its model and id
 * at the moment of the click.
 */
#include "BottomRow.h"
#include "AppModel/ScreenState.h"

#include "ExpenseBinding.h"

#include "AppModel/ExpenseActions.h"
#include "Fields/PullDown.h"
#include "Models/Library.h"
#include "Models/RecurringExpense.h"
#include "Pieces/LinkButton.h"
#include "Pieces/SymbolView.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

// The connections keep a reference to `binding`, not a copy, so it must outlive this widget. The
// pieces are made without a parent and get one when the layouts take them in.
BottomRow::BottomRow(const ExpenseBinding& binding, QWidget* parent)
    : QWidget(parent)
    , m_repeat(new PullDown(Theme::Typo::body()))
    , m_repeats(new QWidget)
    , m_manage(new LinkButton(u"Manage…"_s, Theme::Typo::small(), Theme::tin))
    , m_bank(new QWidget)
    , m_bankText(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2))
    , m_delete(new VorraButton(VorraButton::Kind::danger, u"Delete Expense"_s))
{
    m_repeat->setText(u"Repeat"_s);
    setObjectName(u"bottomRow"_s);
    m_repeat->setObjectName(u"repeatMenu"_s);
    m_bankText->setObjectName(u"bankText"_s);
    auto* frequencies = new QMenu(m_repeat);
    for (Frequency frequency : allCases<Frequency>()) {
        // `frequency` is captured by value, so each menu entry keeps its own after the loop moves
        // on.
        connect(frequencies->addAction(title(frequency)), &QAction::triggered, this,
            [&binding, frequency] { ExpenseActions::makeRecurring(binding.model(), binding.id(), frequency); });
    }
    m_repeat->setMenu(frequencies);

    m_repeats->setObjectName(u"repeats"_s);
    auto* repeatsRow = new QHBoxLayout(m_repeats);
    repeatsRow->setContentsMargins(0, 0, 0, 0);
    repeatsRow->setSpacing(4);
    repeatsRow->addWidget(new SymbolView(u"repeat"_s, 12, Theme::ink2));
    repeatsRow->addWidget(new ThemedLabel(u"Repeats"_s, Theme::Typo::small(), Theme::ink2));
    repeatsRow->addSpacing(6);
    repeatsRow->addWidget(m_manage);
    m_manage->setObjectName(u"manageRecurring"_s);
    connect(m_manage, &QAbstractButton::clicked, this,
        [&binding] { ScreenState::of(binding.model()).setSheet(Sheet::recurring()); });

    m_bank->setObjectName(u"bankMatch"_s);
    auto* bankRow = new QHBoxLayout(m_bank);
    bankRow->setContentsMargins(0, 0, 0, 0);
    bankRow->setSpacing(4);
    bankRow->addWidget(new SymbolView(u"building.columns"_s, 12, Theme::ink2));
    bankRow->addWidget(m_bankText);

    m_delete->setObjectName(u"deleteExpense"_s);
    // In a dialog, an auto-default push button can be pressed by Enter; turning this off keeps
    // Enter from deleting the expense that way.
    m_delete->setAutoDefault(false);
    connect(m_delete, &QPushButton::clicked, this,
        [&binding] { ExpenseActions::deleteExpense(binding.model(), binding.id()); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_repeat, 0, Qt::AlignVCenter);
    row->addWidget(m_repeats, 0, Qt::AlignVCenter);
    row->addWidget(m_bank, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
}

// Shows either the Repeat menu or the Repeats piece, never both, depending on whether the expense
// has a recurringID. Until the first call all pieces are in their constructed state, so this must
// run before the row is of use.
void BottomRow::display(const Expense& expense, const Library& library)
{
    m_repeat->setVisible(!expense.recurringID);
    m_repeats->setVisible(expense.recurringID.has_value());
    // Stays empty when the expense has no bankTxnID or no transaction has that id, and the bank
    // piece is then hidden. Being optional, it tells that case from a matched line whose text is
    // empty.
    std::optional<QString> matched;
    if (expense.bankTxnID) {
        for (const BankTransaction& line : library.transactions) {
            if (line.id == *expense.bankTxnID) {
                matched = line.text;
                break;
            }
        }
    }
    m_bank->setVisible(matched.has_value());
    if (matched)
        m_bankText->setTextIfChanged(u"Matched to bank: "_s + matched->left(30));
}
