#pragma once

#include <QHashFunctions>
#include <QList>

#include <algorithm>
#include <compare>
#include <initializer_list>
#include <iterator>
#include <utility>

// A list of records that is cheap to copy and cheap to change one record of. It behaves like a
// QList (the same operations, implicit sharing, value semantics), but keeps its records in shared
// blocks of up to 256: a copy shares every block, and changing a record copies only the block that
// holds it. The books hold tens of thousands of expenses, documents and bank lines, and every edit
// changes one record of a copy of the whole library. A list filtered from another (the expenses of
// a period) shares the other's whole blocks too; its first block may then hold fewer records.
template <typename T>
class RecordList {
    static constexpr qsizetype kBlock = 256;
    using Block = QList<T>;

public:
    using value_type = T;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;

    template <typename List, typename Value>
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        Iterator(List* list, qsizetype index)
            : m_list(list)
            , m_index(index)
        {
        }
        // A mutable iterator is also a constant one.
        operator Iterator<const RecordList, const T>() const { return { m_list, m_index }; }

        reference operator*() const { return (*m_list)[m_index]; }
        pointer operator->() const { return &(*m_list)[m_index]; }
        reference operator[](qsizetype offset) const { return (*m_list)[m_index + offset]; }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int) { return { m_list, m_index++ }; }
        Iterator& operator--()
        {
            --m_index;
            return *this;
        }
        Iterator operator--(int) { return { m_list, m_index-- }; }
        Iterator& operator+=(qsizetype offset)
        {
            m_index += offset;
            return *this;
        }
        Iterator& operator-=(qsizetype offset)
        {
            m_index -= offset;
            return *this;
        }
        friend Iterator operator+(Iterator it, qsizetype offset) { return it += offset; }
        friend Iterator operator+(qsizetype offset, Iterator it) { return it += offset; }
        friend Iterator operator-(Iterator it, qsizetype offset) { return it -= offset; }
        friend qsizetype operator-(const Iterator& a, const Iterator& b) { return a.m_index - b.m_index; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_index <=> b.m_index; }

        qsizetype index() const { return m_index; }

    private:
        List* m_list = nullptr;
        qsizetype m_index = 0;
    };
    using iterator = Iterator<RecordList, T>;
    using const_iterator = Iterator<const RecordList, const T>;

    RecordList() = default;
    RecordList(std::initializer_list<T> records)
    {
        for (const T& record : records)
            append(record);
    }
    RecordList(const QList<T>& records)
    {
        for (const T& record : records)
            append(record);
    }
    // A plain list of the same records, for code that takes one.
    explicit operator QList<T>() const { return toList(); }
    QList<T> toList() const
    {
        QList<T> list;
        list.reserve(m_size);
        for (const Block& block : m_blocks)
            list.append(block);
        return list;
    }

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    qsizetype length() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }

    const T& at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        const auto [block, place] = placeOf(i);
        return m_blocks.at(block).at(place);
    }
    const T& operator[](qsizetype i) const { return at(i); }
    // Copies the one block that holds the record when it is shared.
    T& operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        const auto [block, place] = placeOf(i);
        return m_blocks[block][place];
    }
    T value(qsizetype i) const { return i >= 0 && i < m_size ? at(i) : T(); }

    const T& first() const { return at(0); }
    T& first() { return (*this)[0]; }
    const T& constFirst() const { return at(0); }
    const T& last() const { return at(m_size - 1); }
    T& last() { return (*this)[m_size - 1]; }
    const T& constLast() const { return at(m_size - 1); }
    const T& front() const { return first(); }
    T& front() { return first(); }
    const T& back() const { return last(); }
    T& back() { return last(); }

    void append(const T& record) { emplaceBack(record); }
    void append(T&& record) { emplaceBack(std::move(record)); }
    void append(const RecordList& other)
    {
        for (const T& record : other)
            append(record);
    }
    void append(const QList<T>& other)
    {
        for (const T& record : other)
            append(record);
    }
    void push_back(const T& record) { append(record); }
    void push_back(T&& record) { append(std::move(record)); }
    template <typename... Arguments>
    T& emplaceBack(Arguments&&... arguments)
    {
        if ((m_size + m_skew) % kBlock == 0) {
            m_blocks.emplaceBack();
            m_blocks.last().reserve(kBlock);
        }
        ++m_size;
        return m_blocks.last().emplaceBack(std::forward<Arguments>(arguments)...);
    }
    template <typename... Arguments>
    T& emplace_back(Arguments&&... arguments)
    {
        return emplaceBack(std::forward<Arguments>(arguments)...);
    }
    RecordList& operator<<(const T& record)
    {
        append(record);
        return *this;
    }
    RecordList& operator+=(const T& record)
    {
        append(record);
        return *this;
    }

    // Inserting or removing away from the end moves every later record, as in a plain list.
    void insert(qsizetype i, const T& record)
    {
        Q_ASSERT(i >= 0 && i <= m_size);
        append(record);
        for (qsizetype at = m_size - 1; at > i; --at)
            std::swap((*this)[at], (*this)[at - 1]);
    }
    iterator insert(const_iterator before, const T& record)
    {
        insert(before.index(), record);
        return { this, before.index() };
    }
    void prepend(const T& record) { insert(0, record); }
    void removeAt(qsizetype i) { remove(i, 1); }
    void remove(qsizetype i, qsizetype n = 1)
    {
        Q_ASSERT(i >= 0 && n >= 0 && i + n <= m_size);
        if (n == 0)
            return;
        for (qsizetype at = i; at + n < m_size; ++at)
            (*this)[at] = std::move((*this)[at + n]);
        truncate(m_size - n);
    }
    void removeFirst() { removeAt(0); }
    void removeLast() { removeAt(m_size - 1); }
    T takeAt(qsizetype i)
    {
        T record = std::move((*this)[i]);
        removeAt(i);
        return record;
    }
    T takeFirst() { return takeAt(0); }
    T takeLast() { return takeAt(m_size - 1); }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator from, const_iterator to)
    {
        remove(from.index(), to.index() - from.index());
        return { this, from.index() };
    }
    template <typename Predicate>
    qsizetype removeIf(Predicate predicate)
    {
        // Blocks before the first record to remove stay shared.
        qsizetype read = 0;
        while (read < m_size && !predicate(at(read)))
            ++read;
        qsizetype write = read;
        for (; read < m_size; ++read) {
            if (predicate(at(read)))
                continue;
            if (write != read)
                (*this)[write] = std::move((*this)[read]);
            ++write;
        }
        const qsizetype removed = m_size - write;
        truncate(write);
        return removed;
    }
    qsizetype removeAll(const T& record)
    {
        return removeIf([&record](const T& entry) { return entry == record; });
    }
    bool removeOne(const T& record)
    {
        const qsizetype i = indexOf(record);
        if (i < 0)
            return false;
        removeAt(i);
        return true;
    }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
        m_skew = 0;
    }
    void reserve(qsizetype count) { m_blocks.reserve((count + m_skew + kBlock - 1) / kBlock); }
    void squeeze() { }
    void resize(qsizetype count)
    {
        if (count < m_size)
            truncate(count);
        while (m_size < count)
            emplaceBack();
    }

    // The records for which the predicate holds, in order. A block whose records all pass is shared
    // with this list instead of copied, when the blocks before it in the result are whole; the
    // first records that pass start the result's first block so that whole blocks after them can be
    // shared. A period of the books, whose records mostly lie together, so costs a few copies.
    template <typename Predicate>
    RecordList filtered(Predicate predicate) const
    {
        RecordList result;
        for (qsizetype b = 0; b < m_blocks.size(); ++b) {
            const Block& block = m_blocks.at(b);
            qsizetype passing = 0;
            while (passing < block.size() && predicate(block.at(passing)))
                ++passing;
            const bool aligned = (result.m_size + result.m_skew) % kBlock == 0;
            const bool whole = block.size() == kBlock || b == m_blocks.size() - 1 || result.isEmpty();
            if (passing == block.size() && aligned && whole) {
                if (result.isEmpty())
                    result.m_skew = kBlock - block.size();
                result.m_blocks.append(block);
                result.m_size += block.size();
                continue;
            }
            const auto passes = [&](qsizetype i) { return i < passing || (i > passing && predicate(block.at(i))); };
            if (!result.isEmpty()) {
                for (qsizetype i = 0; i < block.size(); ++i) {
                    if (passes(i))
                        result.append(block.at(i));
                }
                continue;
            }
            Block first;
            for (qsizetype i = 0; i < block.size(); ++i) {
                if (passes(i))
                    first.append(block.at(i));
            }
            if (first.isEmpty())
                continue;
            result.m_skew = kBlock - first.size();
            result.m_size = first.size();
            result.m_blocks.append(std::move(first));
        }
        return result;
    }

    qsizetype indexOf(const T& record, qsizetype from = 0) const
    {
        for (qsizetype i = std::max<qsizetype>(from, 0); i < m_size; ++i) {
            if (at(i) == record)
                return i;
        }
        return -1;
    }
    bool contains(const T& record) const { return indexOf(record) >= 0; }

    iterator begin() { return { this, 0 }; }
    iterator end() { return { this, m_size }; }
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, m_size }; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    // Whether both share all their records, as a copy does until either changes.
    bool isSharedWith(const RecordList& other) const
    {
        if (m_size != other.m_size || m_skew != other.m_skew || m_blocks.size() != other.m_blocks.size())
            return false;
        for (qsizetype i = 0; i < m_blocks.size(); ++i) {
            if (m_blocks.at(i).constData() != other.m_blocks.at(i).constData())
                return false;
        }
        return true;
    }

    friend bool operator==(const RecordList& a, const RecordList& b)
    {
        if (a.m_size != b.m_size)
            return false;
        if (a.m_skew != b.m_skew)
            return std::equal(a.begin(), a.end(), b.begin());
        for (qsizetype i = 0; i < a.m_blocks.size(); ++i) {
            if (a.m_blocks.at(i) != b.m_blocks.at(i))
                return false;
        }
        return true;
    }
    friend bool operator==(const RecordList& a, const QList<T>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    void truncate(qsizetype count)
    {
        if (count == 0) {
            clear();
            return;
        }
        const qsizetype end = count + m_skew;
        const qsizetype blocks = (end + kBlock - 1) / kBlock;
        if (m_blocks.size() > blocks)
            m_blocks.resize(blocks);
        const qsizetype lastSize = end - (blocks - 1) * kBlock - (blocks == 1 ? m_skew : 0);
        if (m_blocks.last().size() > lastSize)
            m_blocks.last().resize(lastSize);
        m_size = count;
    }

    // The block and the place in it of record i.
    std::pair<qsizetype, qsizetype> placeOf(qsizetype i) const
    {
        const qsizetype slot = i + m_skew;
        const qsizetype block = slot / kBlock;
        return { block, slot % kBlock - (block == 0 ? m_skew : 0) };
    }

    QList<Block> m_blocks; // every block full but the first and the last
    qsizetype m_size = 0;
    // The places the first block lacks: it holds kBlock - m_skew records, or fewer when it is also
    // the last. 0 but in a filtered list; an empty list has none.
    qsizetype m_skew = 0;
};

template <typename T>
size_t qHash(const RecordList<T>& list, size_t seed = 0)
{
    return qHashRange(list.begin(), list.end(), seed);
}
