#include "TotalCache.h"

#include "Books/DocMath.h"

QList<qsizetype> unsharedRecords(const RecordList<Document>& before, const RecordList<Document>& now)
{
    QList<qsizetype> changed;
    const qsizetype common = std::min(before.size(), now.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (&before.at(i) != &now.at(i))
            changed.append(i);
    }
    for (qsizetype i = common; i < now.size(); ++i)
        changed.append(i);
    return changed;
}

void TotalCache::sync(const RecordList<Document>& documents)
{
    if (m_seen.isSharedWith(documents))
        return;
    // A record that changed, or moved up or down with an insertion or removal before it, is
    // forgotten under its old and its new id; the totals of the others stand.
    for (qsizetype i : unsharedRecords(m_seen, documents)) {
        if (i < m_seen.size())
            m_totals.remove(m_seen.at(i).id);
        m_totals.remove(documents.at(i).id);
    }
    for (qsizetype i = documents.size(); i < m_seen.size(); ++i)
        m_totals.remove(m_seen.at(i).id);
    m_seen = documents;
}

qint64 TotalCache::total(const Document& document)
{
    auto found = m_totals.constFind(document.id);
    if (found != m_totals.cend())
        return *found;
    const qint64 total = DocMath::total(document);
    m_totals.insert(document.id, total);
    return total;
}
