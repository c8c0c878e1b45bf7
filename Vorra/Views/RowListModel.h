#pragma once

#include "ListChanges.h"

#include <QByteArray>
#include <QHash>

#include <initializer_list>
#include <utility>

// The role names of a list model: Qt's own and the model's, for the views that ask by name.
inline QHash<int, QByteArray> withRoleNames(
    QHash<int, QByteArray> names, std::initializer_list<std::pair<int, QByteArray>> roles)
{
    for (const auto& [role, name] : roles)
        names.insert(role, name);
    return names;
}

// A list model over row values kept in order: it counts them, gives one by position and finds the
// one an index of the list stands for. The rows are the subclass's to fill, through replaceRows
// (precise inserts, removes and redraws) or a reset.
template <typename Row>
class RowListModel : public ListRowsModel {
public:
    using ListRowsModel::ListRowsModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    const Row& row(int index) const { return m_rows.at(index); }

protected:
    // The row an index of this list stands for, or null for any other index.
    const Row* rowAt(const QModelIndex& index) const
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return nullptr;
        return &m_rows.at(index.row());
    }

    QList<Row> m_rows;
};
