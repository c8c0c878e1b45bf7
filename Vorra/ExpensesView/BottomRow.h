#pragma once

#include <QWidget>

class ExpenseBinding;
class LinkButton;
class PullDown;
class SymbolView;
class ThemedLabel;
class VorraButton;
struct Expense;
struct Library;

// The last row of the expense editor: make the expense repeat (or, once it repeats, manage the
// recurring expenses), the bank line it is matched to, and "Delete Expense", which asks nothing:
// the model's toast offers Undo.
class BottomRow : public QWidget {
    Q_OBJECT
public:
    explicit BottomRow(const ExpenseBinding& binding, QWidget* parent = nullptr);

    void display(const Expense& expense, const Library& library);
    VorraButton* deleteButton() const { return m_delete; }

private:
    PullDown* m_repeat;
    QWidget* m_repeats;
    LinkButton* m_manage;
    QWidget* m_bank;
    ThemedLabel* m_bankText;
    VorraButton* m_delete;
};
