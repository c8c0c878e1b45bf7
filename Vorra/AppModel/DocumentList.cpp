#include "DocumentListCache.h"
#include "ExpenseSearch.h"

#include "Books/DocumentFigures.h"

#include <QHash>

#include <vector>

using namespace Qt::Literals::StringLiterals;

// The document list of the invoices screen and the money of the books' documents.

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

// The search text with spaces and tabs (not line breaks) trimmed from both ends, compared as the
// expense list compares: lower-cased and composed.
QString query(const QString& search)
{
    qsizetype start = 0;
    qsizetype end = search.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(search.at(start)))
        ++start;
    while (end > start && blank(search.at(end - 1)))
        --end;
    return ExpenseSearch::comparable(search.mid(start, end - start));
}

// Whether the text holds the query (made comparable already), so that one text stored in two
// spellings (an accent composed or combining) is found either way. Texts in ASCII, the most of
// them, are searched in place, without making a copy.
bool holds(QStringView text, const QString& query, bool queryIsAscii)
{
    if (QtPrivate::isAscii(text))
        return queryIsAscii && text.contains(query, Qt::CaseInsensitive);
    return ExpenseSearch::comparable(text.toString()).contains(query);
}

// The positions of the listed documents in the books, in the list's order (`order`, that of all the
// documents); `figures` are those of the books' documents, needed for any filter but "all".
QList<qsizetype> documentList(const Library& library, const std::vector<qsizetype>& order,
    const DocumentFigures& figures, DocKind kind, DocFilter filter, const QString& search, Day today)
{
    const QString text = query(search);
    const bool asciiQuery = QtPrivate::isAscii(text);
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
            if (!holds(party, text, asciiQuery) && !holds(document.number.value_or(u"draft"_s), text, asciiQuery)
                && !holds(document.reference, text, asciiQuery))
                continue;
        }
        list.append(i);
    }
    return list;
}

} // namespace

DocumentRows AppModel::docs() const
{
    DocumentListCache& state = *m_docList;
    const DocumentListCache::Key key { m_books.revision(), m_screenState.docKind(), m_screenState.docFilter(),
        m_screenState.docSearch(), Day::today() };
    if (state.key != key) {
        const DocumentFigures figures = key.filter == DocFilter::all ? DocumentFigures() : documentFigures();
        state.docs = DocumentRows(m_books.lib().documents,
            documentList(m_books.lib(), state.order.of(m_books.lib().documents), figures, key.kind, key.filter,
                key.search, key.today));
        state.key = key;
    }
    return state.docs;
}

const DocumentFigures& AppModel::documentFigures() const
{
    DocumentFigures& figures = m_docList->figures;
    if (!figures.answersFor(m_books.lib()))
        figures = figures.updatedTo(m_books.lib());
    return figures;
}
