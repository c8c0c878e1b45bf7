#pragma once

#include "Models/Library.h"

#include <QString>

#include <vector>

// Every document of the books in the order the document list shows them: drafts first, then the
// latest issue day, then on one day the greater number text, and equal ones in the books' order.
// Kept from one state of the books to the next: after a change only the documents in the stretches
// that changed are placed again, merged among the others, which keep their order.
class DocumentOrder {
public:
    // The positions of the documents in the books, in the list's order.
    const std::vector<qsizetype>& of(const RecordList<Document>& documents);

private:
    struct Key {
        bool draft = false;
        Day issueDate;
        QString number; // canonically composed, so that two spellings of one number are equal

        bool operator==(const Key&) const = default;
    };

    static Key keyOf(const Document& document);
    bool before(qsizetype a, qsizetype b) const;
    void sortAll(const RecordList<Document>& documents);

    RecordList<Document> m_documents; // those ordered (shared with those books)
    bool m_known = false;
    std::vector<Key> m_keys; // by position in the books
    std::vector<qsizetype> m_order;
};
