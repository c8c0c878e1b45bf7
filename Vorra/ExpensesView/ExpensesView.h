#pragma once

#include "Views/ScreenView.h"

#include <QTimer>
#include <QUuid>

class AppModel;
class EmptyState;
class ExpenseEditor;
class ExpenseListColumn;
class QVBoxLayout;

// The expenses screen: the expense list beside the editor of the selected expense, or an empty
// state that invites the first receipts or asks for a pick. It keeps nothing of its own: what it
// shows follows the model's selection and books, looked up in the whole library (an expense the
// list's filter hides stays open). Another selection opens a fresh editor: one made ahead while the
// window was idle when there is one, so that moving to the next expense does not wait for a whole
// editor to be built. It refreshes once per turn of the event loop after the model changes, and not
// while hidden.
class ExpensesView : public ScreenView {
    Q_OBJECT
public:
    QWidget* entryStop() const override;
    explicit ExpensesView(AppModel& model, QWidget* parent = nullptr);

    void refresh() override;

private:
    // The editor of the selected expense, or the empty state.
    void showSelected();
    // The editor made ahead, taken, or a fresh one when none is ready.
    ExpenseEditor* takeSpare();
    // Makes the next editor ahead, while nothing else is asked of the window.
    void prepareSpare();

    AppModel& m_model;
    ExpenseListColumn* m_list;
    QWidget* m_pane;
    QVBoxLayout* m_paneLayout;
    ExpenseEditor* m_editor = nullptr;
    ExpenseEditor* m_spare = nullptr; // hidden, for no expense yet
    QTimer m_spareTimer;
    EmptyState* m_empty = nullptr;
    bool m_emptyForNoBooks = false; // which empty state is shown
};
