#pragma once

#include "OpenBooks.h"

#include <QUuid>

#include <algorithm>

class AppModel;

// The edits the actions make to one record of a list of the books, found by its id: each one write
// of the books, and none when the record has gone (another library, a restore, a second click).
namespace RecordEdits {

template <typename List, typename Change>
void change(AppModel& model, List Library::*list, const QUuid& id, const Change& edit)
{
    const List& records = OpenBooks::of(model).lib().*list;
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.id == id; });
    if (found == records.end())
        return;
    const qsizetype position = found - records.begin();
    OpenBooks::of(model).changeLib([&](Library& library) { edit((library.*list)[position]); });
}

template <typename List>
void remove(AppModel& model, List Library::*list, const QUuid& id)
{
    OpenBooks::of(model).changeLib(
        [&](Library& library) { (library.*list).removeIf([&](const auto& record) { return record.id == id; }); });
}

template <typename List, typename Record>
void append(AppModel& model, List Library::*list, const Record& record)
{
    OpenBooks::of(model).changeLib([&](Library& library) { (library.*list).append(record); });
}

} // namespace RecordEdits
