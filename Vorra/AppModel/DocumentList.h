#pragma once

#include "DocumentOrder.h"
#include "RecordRows.h"
#include "Screen.h"

#include "Money/Day.h"

#include <QString>

#include <functional>
#include <optional>

class DocumentFigures;
class OpenBooks;
class ScreenState;

// The list of the invoices screen: the documents of the kind on show that pass the filter and the
// search text, in the list's order (that of every document of the books, kept from one state of the
// books to the next). The list of one state of the books, kind, filter, search text and day is kept
// until one of them changes.
class DocumentList {
public:
    // The money of the books' documents, asked only for a filter that reads their statuses.
    using Figures = std::function<const DocumentFigures&()>;

    DocumentList(const OpenBooks& books, const ScreenState& screens, Figures figures);

    // The list for the books and the screen as they are now.
    const DocumentRows& rows();
    // The books of `revision` lost the draft at `position` and nothing else: the list kept for them,
    // less the draft (a draft counts in no other document's status), is the list of the books now.
    // Nothing when the list kept was worked out for other books or another screen.
    void draftDeleted(quint64 revision, qsizetype position);

private:
    struct Key {
        quint64 revision = 0;
        DocKind kind = DocKind::invoice;
        DocFilter filter = DocFilter::all;
        QString search;
        Day today;

        bool operator==(const Key&) const = default;
    };
    // What the list of the books of `revision` is worked out for, with the screen as it is now.
    Key keyFor(quint64 revision) const;

    const OpenBooks& m_books;
    const ScreenState& m_screens;
    Figures m_figures;
    std::optional<Key> m_key;
    DocumentRows m_rows;
    DocumentOrder m_order;
};
