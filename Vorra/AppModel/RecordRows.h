#pragma once

#include "Models/Document.h"
#include "Models/Expense.h"
#include "Models/RecordList.h"

#include <QList>

#include <iterator>

// The records of a list of a screen in its order (the expense list, the document list), read from
// the records they were listed from. It holds those records (a shared copy) and their positions, so
// it costs the same to hold and to copy whatever the number of records, and it stays whole while
// the books change.
template <typename T>
class RecordRows {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const RecordRows* rows, qsizetype row)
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
        const RecordRows* m_rows = nullptr;
        qsizetype m_row = 0;
    };

    RecordRows() = default;
    RecordRows(RecordList<T> records, QList<qsizetype> indices)
        : m_records(std::move(records))
        , m_indices(std::move(indices))
    {
    }

    qsizetype size() const { return m_indices.size(); }
    qsizetype count() const { return m_indices.size(); }
    bool isEmpty() const { return m_indices.isEmpty(); }
    const T& at(qsizetype row) const { return m_records.at(m_indices.at(row)); }
    const T& operator[](qsizetype row) const { return at(row); }
    const T& first() const { return at(0); }
    const T& last() const { return at(size() - 1); }
    // Where the row's record stands in the list of records it was read from.
    qsizetype indexInBooks(qsizetype row) const { return m_indices.at(row); }
    // The list the records were read from.
    const RecordList<T>& records() const { return m_records; }
    const QList<qsizetype>& indices() const { return m_indices; }
    // The records as a plain list: a copy of each.
    QList<T> toList() const { return QList<T>(begin(), end()); }

    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

private:
    RecordList<T> m_records;
    QList<qsizetype> m_indices;
};

using ExpenseRows = RecordRows<Expense>;
using DocumentRows = RecordRows<Document>;
