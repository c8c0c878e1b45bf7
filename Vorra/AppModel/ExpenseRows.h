#pragma once

#include "Models/Expense.h"
#include "Models/RecordList.h"

#include <QList>

#include <iterator>

// The expenses of the expense list in its order, read from the expenses they were listed from. It
// holds those expenses (a shared copy) and the row numbers, so it costs the same to hold and to copy
// whatever the number of expenses, and it stays whole while the books change.
class ExpenseRows {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Expense;
        using difference_type = qsizetype;
        using pointer = const Expense*;
        using reference = const Expense&;

        const_iterator() = default;
        const_iterator(const ExpenseRows* rows, qsizetype row)
            : m_rows(rows)
            , m_row(row)
        {
        }
        reference operator*() const { return m_rows->at(m_row); }
        pointer operator->() const { return &m_rows->at(m_row); }
        reference operator[](qsizetype offset) const { return m_rows->at(m_row + offset); }
        const_iterator& operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int) { return { m_rows, m_row++ }; }
        const_iterator& operator--()
        {
            --m_row;
            return *this;
        }
        const_iterator operator--(int) { return { m_rows, m_row-- }; }
        const_iterator& operator+=(qsizetype offset)
        {
            m_row += offset;
            return *this;
        }
        const_iterator& operator-=(qsizetype offset)
        {
            m_row -= offset;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, qsizetype offset) { return it += offset; }
        friend const_iterator operator-(const_iterator it, qsizetype offset) { return it -= offset; }
        friend qsizetype operator-(const const_iterator& a, const const_iterator& b) { return a.m_row - b.m_row; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_row == b.m_row; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_row <=> b.m_row; }

    private:
        const ExpenseRows* m_rows = nullptr;
        qsizetype m_row = 0;
    };

    ExpenseRows() = default;
    ExpenseRows(RecordList<Expense> expenses, QList<qsizetype> indices)
        : m_expenses(std::move(expenses))
        , m_indices(std::move(indices))
    {
    }

    qsizetype size() const { return m_indices.size(); }
    qsizetype count() const { return m_indices.size(); }
    bool isEmpty() const { return m_indices.isEmpty(); }
    const Expense& at(qsizetype row) const { return m_expenses.at(m_indices.at(row)); }
    const Expense& operator[](qsizetype row) const { return at(row); }
    const Expense& first() const { return at(0); }
    const Expense& last() const { return at(size() - 1); }
    // Where the row's expense stands in the list of expenses it was read from.
    qsizetype indexInBooks(qsizetype row) const { return m_indices.at(row); }
    // The expenses as a plain list: a copy of each.
    QList<Expense> toList() const { return QList<Expense>(begin(), end()); }

    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

private:
    RecordList<Expense> m_expenses;
    QList<qsizetype> m_indices;
};
