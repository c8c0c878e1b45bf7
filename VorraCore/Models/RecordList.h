#pragma once

#include <QHash>
#include <QHashFunctions>
#include <QList>

#include <algorithm>
#include <compare>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>

// Room for a list that follows a list of `count` records (their ids, their order) to take the
// records added later, so that adding one moves nothing into fresh memory: a sixteenth more, and a
// few.
inline size_t roomToGrow(qsizetype count)
{
    return size_t(count + count / 16 + 256);
}

// A list of records that is cheap to copy and cheap to change one record of. It behaves like a
// QList (the same operations, implicit sharing, value semantics), but keeps its records in shared
// blocks: a copy shares every block, and changing a record copies only the block that holds it.
// Appending fills blocks of 256; inserting or removing away from the end changes only the blocks
// that hold those records, which may then hold fewer or more (up to 512), so that taking a record
// out of the middle of a copy does not copy every later block. The books hold tens of thousands of
// expenses, documents and bank lines, and every edit changes one record of a copy of the whole
// library. A list filtered from another (the expenses of a period) shares the other's blocks whose
// records all pass.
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

private:
    // The records of one block: its place in the list and the indices it holds.
    struct Span {
        qsizetype block = 0;
        qsizetype start = 0;
        qsizetype end = 0;
    };

public:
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

        // Remembers the block it last read, so that walking the list finds each record at once.
        reference operator*() const { return m_list->element(m_index, m_span); }
        pointer operator->() const { return &**this; }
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
        mutable Span m_span;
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
        const Place place = locate(i);
        return m_blocks.at(place.block).at(place.offset);
    }
    const T& operator[](qsizetype i) const { return at(i); }
    // Copies the one block that holds the record when it is shared.
    T& operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        const Place place = locate(i);
        return m_blocks[place.block][place.offset];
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
    // Takes the other list's blocks as they stand, moving no record: lists read apart (the runs of
    // a long list read side by side) join at the cost of a few pointers.
    void append(RecordList&& other)
    {
        if (other.m_size == 0)
            return;
        if (m_size == 0) {
            std::swap(*this, other);
            other.clear();
            return;
        }
        m_blocks.reserve(m_blocks.size() + other.m_blocks.size());
        for (Block& block : other.m_blocks)
            m_blocks.append(std::move(block));
        m_size += other.m_size;
        other.clear();
        relayout();
    }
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
        if (m_blocks.isEmpty() || m_blocks.last().size() >= kBlock) {
            m_blocks.emplaceBack();
            m_blocks.last().reserve(kBlock);
            if (!m_ends.isEmpty())
                m_ends.append(m_size);
        }
        ++m_size;
        if (!m_ends.isEmpty())
            m_ends.last() = m_size;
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

    // Inserting or removing away from the end changes the blocks that hold those records only.
    void insert(qsizetype i, const T& record)
    {
        Q_ASSERT(i >= 0 && i <= m_size);
        if (i == m_size) {
            append(record);
            return;
        }
        const Place place = locate(i);
        Block& block = m_blocks[place.block];
        block.insert(place.offset, record);
        ++m_size;
        if (block.size() > 2 * kBlock) {
            Block second = block.sliced(kBlock);
            block.resize(kBlock);
            m_blocks.insert(place.block + 1, std::move(second));
        }
        relayout();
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
        Place place = locate(i);
        qsizetype left = n;
        while (left > 0) {
            Block& block = m_blocks[place.block];
            const qsizetype taken = std::min(left, block.size() - place.offset);
            if (taken == block.size()) {
                m_blocks.removeAt(place.block);
            } else {
                block.remove(place.offset, taken);
                ++place.block;
            }
            place.offset = 0;
            left -= taken;
        }
        m_size -= n;
        relayout();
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
        // Blocks without a record to remove stay shared.
        qsizetype removed = 0;
        for (qsizetype b = 0; b < m_blocks.size();) {
            const Block& block = std::as_const(m_blocks).at(b);
            if (std::none_of(block.cbegin(), block.cend(), [&](const T& record) { return predicate(record); })) {
                ++b;
                continue;
            }
            Block kept;
            kept.reserve(block.size());
            for (const T& record : block) {
                if (!predicate(record))
                    kept.append(record);
            }
            removed += block.size() - kept.size();
            if (kept.isEmpty()) {
                m_blocks.removeAt(b);
            } else {
                m_blocks[b] = std::move(kept);
                ++b;
            }
        }
        if (removed > 0) {
            m_size -= removed;
            relayout();
        }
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
        m_ends.clear();
        m_size = 0;
    }
    void reserve(qsizetype count) { m_blocks.reserve((count + kBlock - 1) / kBlock); }
    void squeeze() { }
    void resize(qsizetype count)
    {
        if (count < m_size)
            truncate(count);
        while (m_size < count)
            emplaceBack();
    }

    // The records for which the predicate holds, in order. A block whose records all pass is shared
    // with this list instead of copied; the passing records of the other blocks are gathered into
    // blocks of their own. A period of the books, whose records mostly lie together, so costs a few
    // copies.
    template <typename Predicate>
    RecordList filtered(Predicate predicate) const
    {
        RecordList result;
        Block gathered;
        const auto flush = [&] {
            if (gathered.isEmpty())
                return;
            result.m_size += gathered.size();
            result.m_blocks.append(std::move(gathered));
            gathered = Block();
        };
        for (const Block& block : m_blocks) {
            qsizetype passing = 0;
            while (passing < block.size() && predicate(block.at(passing)))
                ++passing;
            if (passing == block.size()) {
                flush();
                result.m_size += block.size();
                result.m_blocks.append(block);
                continue;
            }
            for (qsizetype i = 0; i < block.size(); ++i) {
                if (i < passing || (i > passing && predicate(block.at(i)))) {
                    gathered.append(block.at(i));
                    if (gathered.size() == kBlock)
                        flush();
                }
            }
        }
        flush();
        result.relayout();
        return result;
    }

    qsizetype indexOf(const T& record, qsizetype from = 0) const
    {
        qsizetype start = 0;
        for (const Block& block : m_blocks) {
            const qsizetype end = start + block.size();
            for (qsizetype i = std::max(from, start); i < end; ++i) {
                if (block.at(i - start) == record)
                    return i;
            }
            start = end;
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
        if (m_size != other.m_size || m_blocks.size() != other.m_blocks.size())
            return false;
        for (qsizetype i = 0; i < m_blocks.size(); ++i) {
            const Block& mine = m_blocks.at(i);
            const Block& theirs = other.m_blocks.at(i);
            if (mine.constData() != theirs.constData() || mine.size() != theirs.size())
                return false;
        }
        return true;
    }

    // A stretch where this list holds other records than an older version of it: `oldCount` records
    // from `oldFrom` of the older one stand where `newCount` records from `newFrom` of this one do.
    struct Difference {
        qsizetype oldFrom = 0;
        qsizetype oldCount = 0;
        qsizetype newFrom = 0;
        qsizetype newCount = 0;

        bool operator==(const Difference&) const = default;
    };
    // The stretches where this list does not share its records with `before`, in order; between two
    // stretches both hold the very same records, in the same order. Found block by block without
    // looking at a record: after changing one record of a copy, the stretch is the block that holds
    // it; after an insertion or removal, the block it happened in.
    // For what is kept in step with this list (an index, a lookup), the stretches where it differs
    // from `before`, the version that was last brought up to date with: none when both share every
    // record; absent when reading this list whole is as quick, as more than half of it or more than
    // `mostStretches` stretches changed (books read first, or read again, differ in one stretch that
    // holds them all).
    std::optional<QList<Difference>> changesToFollow(const RecordList& before, qsizetype mostStretches = 64) const
    {
        if (isSharedWith(before))
            return QList<Difference>();
        QList<Difference> changes = differencesFrom(before);
        qsizetype changed = 0;
        for (const Difference& change : changes)
            changed += change.newCount;
        if (changes.size() > mostStretches || changed > m_size / 2)
            return std::nullopt;
        return changes;
    }
    QList<Difference> differencesFrom(const RecordList& before) const
    {
        QList<Difference> result;
        QHash<const T*, qsizetype> oldBlocks; // made at the first block that differs
        const qsizetype oldBlockCount = before.m_blocks.size();
        const qsizetype newBlockCount = m_blocks.size();
        const auto shared = [&](qsizetype oldBlock, qsizetype newBlock) {
            const Block& a = before.m_blocks.at(oldBlock);
            const Block& b = m_blocks.at(newBlock);
            return a.constData() == b.constData() && a.size() == b.size();
        };
        qsizetype i = 0;
        qsizetype j = 0;
        qsizetype oldAt = 0;
        qsizetype newAt = 0;
        while (i < oldBlockCount || j < newBlockCount) {
            if (i < oldBlockCount && j < newBlockCount && shared(i, j)) {
                oldAt += before.m_blocks.at(i).size();
                newAt += m_blocks.at(j).size();
                ++i;
                ++j;
                continue;
            }
            // The stretch ends at the next block of this list that the older one holds further on:
            // after this block where one block took the place of one, as an edit or an append
            // leaves it; at the end where either list has ended; else wherever a search finds.
            qsizetype nextOld = oldBlockCount;
            qsizetype nextNew = newBlockCount;
            const bool oneForOne = i < oldBlockCount && j < newBlockCount
                && ((i + 1 == oldBlockCount && j + 1 == newBlockCount)
                    || (i + 1 < oldBlockCount && j + 1 < newBlockCount && shared(i + 1, j + 1)));
            if (oneForOne) {
                nextOld = i + 1;
                nextNew = j + 1;
            } else if (i < oldBlockCount && j < newBlockCount) {
                if (oldBlocks.isEmpty()) {
                    oldBlocks.reserve(oldBlockCount);
                    for (qsizetype k = 0; k < oldBlockCount; ++k)
                        oldBlocks.insert(before.m_blocks.at(k).constData(), k);
                }
                for (nextNew = j; nextNew < newBlockCount; ++nextNew) {
                    const auto found = oldBlocks.constFind(m_blocks.at(nextNew).constData());
                    if (found != oldBlocks.cend() && *found >= i && shared(*found, nextNew)) {
                        nextOld = *found;
                        break;
                    }
                }
            }
            Difference difference { oldAt, 0, newAt, 0 };
            for (; i < nextOld; ++i)
                difference.oldCount += before.m_blocks.at(i).size();
            for (; j < nextNew; ++j)
                difference.newCount += m_blocks.at(j).size();
            oldAt += difference.oldCount;
            newAt += difference.newCount;
            result.append(difference);
        }
        return result;
    }

    friend bool operator==(const RecordList& a, const RecordList& b)
    {
        if (a.m_size != b.m_size)
            return false;
        // Element by element: QList's own == hands memcmp a null pointer for an empty list.
        const bool sameLayout = a.m_blocks.size() == b.m_blocks.size()
            && std::equal(a.m_ends.cbegin(), a.m_ends.cend(), b.m_ends.cbegin(), b.m_ends.cend());
        if (sameLayout) {
            // The same layout: block by block, shared blocks at once.
            for (qsizetype i = 0; i < a.m_blocks.size(); ++i) {
                if (a.m_blocks.at(i) != b.m_blocks.at(i))
                    return false;
            }
            return true;
        }
        return std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const RecordList& a, const QList<T>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    struct Place {
        qsizetype block;
        qsizetype offset;
    };

    // The block and the offset in it of a record: by division while every block but the last is
    // full, else by the ends of the blocks.
    Place locate(qsizetype i) const
    {
        if (m_ends.isEmpty())
            return { i / kBlock, i % kBlock };
        const qsizetype block = std::upper_bound(m_ends.cbegin(), m_ends.cend(), i) - m_ends.cbegin();
        return { block, i - (block == 0 ? 0 : m_ends.at(block - 1)) };
    }

    void find(qsizetype i, Span& span) const
    {
        const Place place = locate(i);
        span = { place.block, i - place.offset, i - place.offset + m_blocks.at(place.block).size() };
    }
    const T& element(qsizetype i, Span& span) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        if (i < span.start || i >= span.end)
            find(i, span);
        return m_blocks.at(span.block).at(i - span.start);
    }
    // Copies the one block that holds the record when it is shared.
    T& element(qsizetype i, Span& span)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        if (i < span.start || i >= span.end)
            find(i, span);
        return m_blocks[span.block][i - span.start];
    }

    // Notes where each block ends, unless every block but the last is full.
    void relayout()
    {
        bool full = true;
        for (qsizetype b = 0; full && b + 1 < m_blocks.size(); ++b)
            full = m_blocks.at(b).size() == kBlock;
        m_ends.clear();
        if (full)
            return;
        m_ends.reserve(m_blocks.size());
        qsizetype end = 0;
        for (const Block& block : std::as_const(m_blocks)) {
            end += block.size();
            m_ends.append(end);
        }
    }

    void truncate(qsizetype count)
    {
        if (count == 0) {
            clear();
            return;
        }
        const Place place = locate(count - 1);
        m_blocks.resize(place.block + 1);
        if (m_blocks.last().size() > place.offset + 1)
            m_blocks.last().resize(place.offset + 1);
        m_size = count;
        relayout();
    }

    QList<Block> m_blocks; // never an empty one
    QList<qsizetype> m_ends; // where each block ends; empty while every block but the last is full
    qsizetype m_size = 0;
};

template <typename T>
size_t qHash(const RecordList<T>& list, size_t seed = 0)
{
    return qHashRange(list.begin(), list.end(), seed);
}
