#pragma once

#include <QToolButton>

class AppModel;

// The "plus" of the expense list: a click makes a new expense; its menu (from the arrow beside it,
// or pressing and holding) also offers a mileage trip, receipts to file and the recurring
// expenses.
class NewExpenseButton : public QToolButton {
    Q_OBJECT
public:
    explicit NewExpenseButton(AppModel& model, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tint();
};
