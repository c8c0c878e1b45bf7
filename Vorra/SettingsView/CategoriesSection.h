#pragma once

#include "Models/RecordList.h"
#include "SettingsSection.h"

#include <QSet>

class RowStack;
class VorraButton;
struct Expense;

// "Categories": each expense category with its mark, its name, whether its tax is claimed, and a
// remove button that stays disabled while an expense names the category; "Add Category" appends a
// new one and hands its name the keyboard. Names are stored as typed. Rules and recurring expenses
// that name a removed category keep its id.
class CategoriesSection : public SettingsSection {
    Q_OBJECT
public:
    explicit CategoriesSection(AppModel& model, QWidget* parent = nullptr);

    static const QString& inUseTip();

    QList<QWidget*> recordButtons() const override;

protected:
    void refresh() override;

private:
    // Which of the categories some expense names, worked out again only when the expenses or the
    // list of categories changed.
    const QSet<QUuid>& categoriesInUse(const QList<QUuid>& categories);

    RowStack* m_rows;
    VorraButton* m_add = nullptr;
    QList<QUuid> m_ordered; // the rows the Tab key's order was last set for
    RecordList<Expense> m_countedExpenses;
    QList<QUuid> m_countedCategories;
    QSet<QUuid> m_inUse;
    bool m_counted = false;
};

// Which of the categories at least one of the expenses names. The search ends as soon as every
// category has been found.
QSet<QUuid> categoriesInUse(const QList<QUuid>& categories, const RecordList<Expense>& expenses);
