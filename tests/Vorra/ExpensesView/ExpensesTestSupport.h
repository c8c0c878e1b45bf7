#pragma once

#include "Vorra/AppModel/ExpenseTestSupport.h"
#include "Vorra/ModelTester.h"
#include "Vorra/WidgetTesting.h"
#include "support/ChildByName.h"

#include "ExpensesView/ExpenseEditor.h"
#include "ExpensesView/ExpenseListColumn.h"
#include "ExpensesView/ExpenseListModel.h"
#include "ExpensesView/ExpensesView.h"
#include "Fields/NumberField.h"
#include "Views/DeferredRefresh.h"
#include "Views/EmptyState.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The expenses screen over a model of its own, in a window of the main window's size less the rail.
class ExpensesScreenTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        m_model->screenState().setScreen(Screen::expenses);
    }

    // Books of an Indian business in rupees with the given expenses (in that order).
    void setExpenses(const QList<Expense>& expenses)
    {
        m_model->books().changeLib([&expenses](Library& library) {
            library.expenses = RecordList<Expense>();
            for (const Expense& expense : expenses)
                library.expenses.append(expense);
        });
    }

    ExpensesView& open(Theme::Appearance appearance = Theme::Appearance::light)
    {
        m_window = std::make_unique<TestWindow>(appearance);
        m_window->layout()->setContentsMargins(0, 0, 0, 0);
        m_view = m_window->add(new ExpensesView(*m_model));
        m_window->resize(1124, 820);
        m_window->open();
        settle();
        checkModel(listModel());
        return *m_view;
    }

    // Lets the screen catch up with the model, as the next turn of the event loop would.
    void settle()
    {
        QApplication::processEvents();
        if (m_view)
            m_view->deferredRefresh()->flush();
        QApplication::processEvents(); // what the refresh left for the turn after it
    }

    // Types into a number field as a person does: the click into it selects the number it shows,
    // and the keys replace it, the field writing as each one lands.
    static void typeNumber(NumberField* field, const QString& text)
    {
        QLineEdit* box = field->lineEdit();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
        QTest::keyClicks(box, text);
    }

    ExpenseListColumn& list() { return *child<ExpenseListColumn>(m_view, QStringLiteral("expenseList")); }
    ExpenseListModel* listModel() { return child<ExpenseListModel>(m_view, QStringLiteral("expenseListModel")); }
    // The empty state shown, or null.
    EmptyState* emptyState() const { return childOrNull<EmptyState>(m_view, QStringLiteral("expensesEmpty")); }
    // The editor shown, or null.
    ExpenseEditor* shownEditor() const { return m_view->findChild<ExpenseEditor*>(QStringLiteral("expenseEditor")); }
    ExpenseEditor& editor() { return *child<ExpenseEditor>(m_view, QStringLiteral("expenseEditor")); }
    const Category& category(const QString& name) const
    {
        for (const Category& category : m_model->books().lib().categories) {
            if (category.name == name)
                return category;
        }
        static const Category none;
        ADD_FAILURE() << "no category " << qPrintable(name);
        return none;
    }

    std::unique_ptr<TestWindow> m_window;
    ExpensesView* m_view = nullptr;
};
