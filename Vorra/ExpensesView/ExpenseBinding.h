#pragma once

#include "Models/Expense.h"

#include <QUuid>

#include <functional>

class AppModel;

// The editor's hold on one expense: it keeps only the identifier, reads the expense from the
// model's books each time, and writes a change as the whole changed expense through the model's
// update, one call per change. A change for an expense the books no longer hold (deleted while a
// field still had the focus) is dropped: writing it would bring the expense back.
class ExpenseBinding {
public:
    explicit ExpenseBinding(AppModel& model, const QUuid& id = {})
        : m_model(model)
        , m_id(id)
    {
    }

    AppModel& model() const { return m_model; }
    const QUuid& id() const { return m_id; }
    // Holds on to the expense from now on (an editor made ahead of its expense, given one once).
    void bind(const QUuid& id) { m_id = id; }
    // Whether the books hold the expense.
    bool exists() const;
    // The stored expense, or a blank one dated today when the books no longer hold it.
    Expense read() const;
    // Applies the change to the stored expense and stores it; false (nothing written) when the
    // books no longer hold the expense.
    bool write(const std::function<void(Expense&)>& change) const;

private:
    AppModel& m_model;
    QUuid m_id;
};
