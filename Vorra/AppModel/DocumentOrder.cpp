#include "DocumentOrder.h"

#include "Support/CodePointOrder.h"

#include <algorithm>

DocumentOrder::Key DocumentOrder::keyOf(const Document& document)
{
    Key key { document.state == DocState::draft, document.issueDate, {} };
    if (document.number) {
        const QString& number = *document.number;
        const bool ascii = std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.unicode() < 0x80; });
        key.number = ascii ? number : number.normalized(QString::NormalizationForm_C);
    }
    return key;
}

bool DocumentOrder::before(qsizetype a, qsizetype b) const
{
    const Key& keyA = m_keys[size_t(a)];
    const Key& keyB = m_keys[size_t(b)];
    if (keyA.draft != keyB.draft)
        return keyA.draft;
    if (keyA.issueDate != keyB.issueDate)
        return keyB.issueDate < keyA.issueDate;
    if (codePointLess(keyB.number, keyA.number))
        return true;
    if (codePointLess(keyA.number, keyB.number))
        return false;
    return a < b; // as the books order them
}

void DocumentOrder::sortAll(const RecordList<Document>& documents)
{
    m_keys.clear();
    m_keys.reserve(size_t(documents.size()));
    for (const Document& document : documents)
        m_keys.push_back(keyOf(document));
    m_order.resize(size_t(documents.size()));
    for (qsizetype i = 0; i < documents.size(); ++i)
        m_order[size_t(i)] = i;
    std::sort(m_order.begin(), m_order.end(), [this](qsizetype a, qsizetype b) { return before(a, b); });
}

const std::vector<qsizetype>& DocumentOrder::of(const RecordList<Document>& documents)
{
    if (m_known && documents.isSharedWith(m_documents))
        return m_order;
    QList<RecordList<Document>::Difference> differences;
    if (m_known)
        differences = documents.differencesFrom(m_documents);
    qsizetype placedAgain = 0;
    for (const auto& stretch : differences)
        placedAgain += stretch.newCount;
    // Placing again most of the documents costs what sorting them all does.
    if (!m_known || placedAgain > documents.size() / 2) {
        sortAll(documents);
    } else {
        // Where each earlier document stands now (-1: in a stretch that changed), and the keys by the
        // new positions: those between the stretches are the very same records, moved along.
        std::vector<qsizetype> nowAt(size_t(m_documents.size()), -1);
        std::vector<Key> keys(size_t(documents.size()));
        std::vector<qsizetype> placed;
        qsizetype oldAt = 0;
        qsizetype newAt = 0;
        const auto keepUpTo = [&](qsizetype oldEnd) {
            for (; oldAt < oldEnd; ++oldAt, ++newAt) {
                nowAt[size_t(oldAt)] = newAt;
                keys[size_t(newAt)] = std::move(m_keys[size_t(oldAt)]);
            }
        };
        for (const auto& stretch : differences) {
            keepUpTo(stretch.oldFrom);
            // A stretch of as many documents as before holds them in their places (an edit): those
            // listed as before keep their place in the order.
            const bool inPlace = stretch.oldCount == stretch.newCount;
            for (qsizetype i = stretch.newFrom; i < stretch.newFrom + stretch.newCount; ++i) {
                keys[size_t(i)] = keyOf(documents.at(i));
                const qsizetype was = stretch.oldFrom + (i - stretch.newFrom);
                if (inPlace && keys[size_t(i)] == m_keys[size_t(was)] && documents.at(i).id == m_documents.at(was).id)
                    nowAt[size_t(was)] = i;
                else
                    placed.push_back(i);
            }
            oldAt = stretch.oldFrom + stretch.oldCount;
            newAt = stretch.newFrom + stretch.newCount;
        }
        keepUpTo(m_documents.size());
        m_keys = std::move(keys);

        // The documents kept stay in their order (their keys and their order in the books are as
        // they were); those placed again are merged in.
        std::vector<qsizetype> kept(size_t(documents.size()));
        size_t keptCount = 0;
        for (const qsizetype j : m_order) {
            if (nowAt[size_t(j)] >= 0)
                kept[keptCount++] = nowAt[size_t(j)];
        }
        kept.resize(keptCount);
        const auto less = [this](qsizetype a, qsizetype b) { return before(a, b); };
        std::sort(placed.begin(), placed.end(), less);
        m_order.resize(keptCount + placed.size());
        std::merge(kept.begin(), kept.end(), placed.begin(), placed.end(), m_order.begin(), less);
    }
    m_documents = documents;
    m_known = true;
    return m_order;
}
