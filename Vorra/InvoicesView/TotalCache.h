#pragma once

#include "Models/Library.h"

#include <QHash>
#include <QUuid>

// The totals of the books' documents by id, worked out once and kept while the record stays as it
// was. A change of the books copies only the block of records it touched; a record whose storage
// is still the one seen last time is unchanged, so only the records of changed blocks are looked at.
class TotalCache {
public:
    // Forgets the totals of the records that changed since the last call.
    void sync(const RecordList<Document>& documents);
    // The document's total (DocMath::total), from the cache when it holds it.
    qint64 total(const Document& document);
    qsizetype size() const { return m_totals.size(); }

private:
    RecordList<Document> m_seen;
    QHash<QUuid, qint64> m_totals;
};

// The records of two lists that do not share their storage (the indices into `now`), comparing
// storage addresses only: a list and a copy of it share every record until one of them changes.
// Past the end of the shorter list every index counts as changed.
QList<qsizetype> unsharedRecords(const RecordList<Document>& before, const RecordList<Document>& now);
