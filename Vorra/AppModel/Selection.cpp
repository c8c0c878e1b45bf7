/*
 * Each setter passes its field and its signal to assignAndNotify, so writing the value already
 * held emits nothing.
 */
#include "Selection.h"

#include "StateChange.h"

void Selection::setSelectedExpense(std::optional<QUuid> id)
{
    assignAndNotify(this, m_selectedExpense, id, &Selection::selectedExpenseChanged);
}

void Selection::setSelectedDoc(std::optional<QUuid> id)
{
    assignAndNotify(this, m_selectedDoc, id, &Selection::selectedDocChanged);
}

void Selection::setSelectedClient(std::optional<QUuid> id)
{
    assignAndNotify(this, m_selectedClient, id, &Selection::selectedClientChanged);
}

bool Selection::takeFresh(const QUuid& id)
{
    // Another id leaves the mark for its own editor; an empty mark equals no id.
    if (m_fresh != id)
        return false;
    m_fresh.reset();
    return true;
}
