#pragma once

#include "Models/RecurringExpense.h"

#include <QUuid>
#include <QWidget>

class AppModel;
class PopUpPicker;
class VorraButton;
class Switch;
class ThemedLabel;

// One recurring expense in the recurring sheet: vendor, amount and next day, how often it repeats,
// whether it is active, and a button that stops it. Each control writes its record, found by id at
// the moment of writing, straight into the books.
class RecurringRow : public QWidget {
    Q_OBJECT
public:
    RecurringRow(AppModel& model, const RecurringExpense& record, QWidget* parent = nullptr);

    const QUuid& recordID() const { return m_id; }
    // What the Tab key stops at: the row's fields, and the button that ends the repeating.
    QList<QWidget*> fields() const;
    VorraButton* stopButton() const { return m_stop; }
    // Shows the record as the books now hold it.
    void display(const RecurringExpense& record);

private:
    void write(const std::function<void(RecurringExpense&)>& change);
    void stop();

    AppModel& m_model;
    QUuid m_id;
    ThemedLabel* m_vendor;
    ThemedLabel* m_detail;
    PopUpPicker* m_frequency;
    Switch* m_active;
    VorraButton* m_stop;
};
