#include "DocumentList.h"
#include "OpenBooks.h"
#include "ScreenState.h"

#include "Books/DocumentFigures.h"
#include "Support/SearchText.h"

#include <QHash>

#include <vector>

using namespace Qt::Literals::StringLiterals;

// The document list of the invoices screen.

namespace {

bool passes(DocFilter filter, DocStatus status)
{
    switch (filter) {
    case DocFilter::all:
        return true;
    case DocFilter::unpaid:
        return status == DocStatus::sent || status == DocStatus::partial || status == DocStatus::overdue;
    case DocFilter::overdue:
        return status == DocStatus::overdue;
    case DocFilter::paid:
        return status == DocStatus::paid;
    case DocFilter::drafts:
        return status == DocStatus::draft;
    }
    return false;
}

// The search text with spaces and tabs (not line breaks) trimmed from both ends, made comparable
// as every list's search makes it.
QString query(const QString& search)
{
    qsizetype start = 0;
    qsizetype end = search.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(search.at(start)))
        ++start;
    while (end > start && blank(search.at(end - 1)))
        --end;
    return SearchText::comparable(search.mid(start, end - start));
}

// The positions of the listed documents in the books, in the list's order (`order`, that of all the
// documents); `figures` are those of the books' documents, needed for any filter but "all".
QList<qsizetype> documentList(const Library& library, const std::vector<qsizetype>& order,
    const DocumentFigures& figures, DocKind kind, DocFilter filter, const QString& search, Day today)
{
    const QString text = query(search);
    QHash<QUuid, QString> clientNames;
    if (!text.isEmpty()) {
        // Backwards, so that the first client with an id is the one kept, as the lookups do.
        for (qsizetype i = library.clients.size() - 1; i >= 0; --i)
            clientNames.insert(library.clients.at(i).id, library.clients.at(i).name);
    }

    QList<qsizetype> list;
    const RecordList<Document>& documents = library.documents;
    for (const qsizetype i : order) {
        const Document& document = documents.at(i);
        if (document.kind != kind)
            continue;
        if (filter != DocFilter::all && !passes(filter, figures.status(i, today)))
            continue;
        if (!text.isEmpty()) {
            const QString party = document.billTo
                ? document.billTo->name
                : (document.clientID ? clientNames.value(*document.clientID) : QString());
            if (!SearchText::holds(party, text) && !SearchText::holds(document.number.value_or(u"draft"_s), text)
                && !SearchText::holds(document.reference, text))
                continue;
        }
        list.append(i);
    }
    return list;
}

} // namespace

DocumentList::DocumentList(const OpenBooks& books, const ScreenState& screens, Figures figures)
    : m_books(books)
    , m_screens(screens)
    , m_figures(std::move(figures))
{
}

DocumentList::Key DocumentList::keyFor(quint64 revision) const
{
    return { revision, m_screens.docKind(), m_screens.docFilter(), m_screens.docSearch(), Day::today() };
}

const DocumentRows& DocumentList::rows()
{
    const Key key = keyFor(m_books.revision());
    if (m_key != key) {
        const Library& library = m_books.lib();
        const DocumentFigures none;
        const DocumentFigures& figures = key.filter == DocFilter::all ? none : m_figures();
        m_rows = DocumentRows(library.documents,
            documentList(library, m_order.of(library.documents), figures, key.kind, key.filter, key.search, key.today));
        m_key = key;
    }
    return m_rows;
}

void DocumentList::draftDeleted(quint64 revision, qsizetype position)
{
    if (m_key != keyFor(revision))
        return;
    // The rows after the draft's move up one place in the books.
    QList<qsizetype> kept;
    kept.reserve(m_rows.size());
    for (const qsizetype at : m_rows.indices()) {
        if (at != position)
            kept.append(at > position ? at - 1 : at);
    }
    m_rows = DocumentRows(m_books.lib().documents, std::move(kept));
    m_key->revision = m_books.revision();
}
