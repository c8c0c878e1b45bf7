#pragma once

#include <QWidget>

class CategoryMenu;
class DayPicker;
class ExpenseBinding;
class Kicker;
class MoneyField;
class QLineEdit;
class TextBox;
class ThemedLabel;
struct Expense;
struct Library;

// The top of the expense editor: what it is ("Expense" or "Mileage trip"), the vendor in large
// type, and a row of the amount (a field for an expense, the worked-out figure for a trip), the
// day and the category.
class EditorHeader : public QWidget {
    Q_OBJECT
public:
    explicit EditorHeader(const ExpenseBinding& binding, QWidget* parent = nullptr);

    void display(const Expense& expense, const Library& library);

    QLineEdit* vendor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void tint();

    Kicker* m_kicker;
    TextBox* m_vendor;
    MoneyField* m_amount;
    ThemedLabel* m_tripAmount;
    DayPicker* m_day;
    CategoryMenu* m_category;
};
