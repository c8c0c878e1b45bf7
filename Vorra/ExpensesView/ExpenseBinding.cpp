/*
 * Looks the expense up by its id on every call and caches nothing, so a write starts from the
 * values stored at that moment and a field's edit leaves the other fields as they are.
 */
#include "ExpenseBinding.h"

#include "AppModel/ExpenseActions.h"
#include "AppModel/OpenBooks.h"

bool ExpenseBinding::exists() const
{
    return OpenBooks::of(m_model).expense(m_id).has_value();
}

Expense ExpenseBinding::read() const
{
    if (std::optional<Expense> stored = OpenBooks::of(m_model).expense(m_id))
        return *stored;
    return Expense(Day::today());
}

bool ExpenseBinding::write(const std::function<void(Expense&)>& change) const
{
    std::optional<Expense> stored = OpenBooks::of(m_model).expense(m_id);
    if (!stored)
        return false;
    change(*stored);
    ExpenseActions::update(m_model, *stored);
    return true;
}
