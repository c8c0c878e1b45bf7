#pragma once

#include <QAccessible>
#include <QHash>

#include <optional>
#include <utility>

// The interfaces assistive technology reads for the children of a control that are no widgets of
// their own (a list's rows, a table's cells, the buttons drawn in a row), each known by a key (its
// place): made the first time it is asked for and registered with Qt, which gives it an id the
// screen reader holds on to, the same one given for the same key from then on, until they are
// dropped (what they stand for changed) or the cache goes.
template <typename Key>
class AccessibleChildren {
public:
    AccessibleChildren() = default;
    AccessibleChildren(const AccessibleChildren&) = delete;
    AccessibleChildren& operator=(const AccessibleChildren&) = delete;
    ~AccessibleChildren() { drop(); }

    // The child of the key, made by `make` (which returns a new interface) the first time.
    template <typename Make>
    QAccessibleInterface* of(const Key& key, Make make)
    {
        auto made = m_ids.constFind(key);
        if (made == m_ids.cend())
            made = m_ids.insert(key, QAccessible::registerAccessibleInterface(make()));
        return QAccessible::accessibleInterface(made.value());
    }

    // The key of a child made here; none for any other interface.
    std::optional<Key> keyOf(const QAccessibleInterface* child) const
    {
        for (auto made = m_ids.cbegin(); made != m_ids.cend(); ++made) {
            if (QAccessible::accessibleInterface(made.value()) == child)
                return made.key();
        }
        return std::nullopt;
    }

    // Calls `visit` with each child made so far.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const QAccessible::Id id : m_ids) {
            if (QAccessibleInterface* child = QAccessible::accessibleInterface(id))
                visit(child);
        }
    }

    // Deletes every child made so far.
    void drop()
    {
        const QHash<Key, QAccessible::Id> made = std::exchange(m_ids, {});
        for (const QAccessible::Id id : made)
            QAccessible::deleteAccessibleInterface(id);
    }

private:
    QHash<Key, QAccessible::Id> m_ids;
};
