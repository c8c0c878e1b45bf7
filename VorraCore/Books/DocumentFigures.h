#pragma once

#include "DocumentStatus.h"

#include "Models/Library.h"

#include <QHash>
#include <QUuid>

#include <memory>
#include <vector>

// The money of every document of the books (DocumentMoney), by the document's position in their
// list, worked out once per record. Taking a new state of the books works out again only the
// documents that changed and the invoices whose credit notes changed; the others keep their
// figures. Copies are cheap: they share the figures, which never change once made.
class DocumentFigures {
public:
    DocumentFigures() = default;
    explicit DocumentFigures(const Library& library);

    // The figures of the books given, from these ones where the documents are the same: these very
    // figures when they answer for the books, worked out afresh when these are empty.
    DocumentFigures updatedTo(const Library& library) const;
    // Whether these are the figures of the books' documents as they stand.
    bool answersFor(const Library& library) const;

    qsizetype size() const { return m_documents.size(); }
    // The documents the figures are of, as they stood.
    const RecordList<Document>& documents() const { return m_documents; }
    const DocumentMoney& at(qsizetype position) const { return m_data->money[size_t(position)]; }
    DocStatus status(qsizetype position, const Day& today) const;
    qint64 daysOverdue(qsizetype position, const Day& today) const;

private:
    struct Data {
        std::vector<DocumentMoney> money; // by position
        QHash<QUuid, __int128> credits; // the totals of the credit notes naming each invoice id
    };

    qint64 creditsOf(const QUuid& invoice) const;

    RecordList<Document> m_documents;
    std::shared_ptr<const Data> m_data;
};
