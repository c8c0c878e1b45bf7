/*
 * Feeds the document list and tells the view as little as possible when the books change.
 * refresh() first tries refreshInPlace(), which redraws single drafts; failing that, it compares
 * the old and new lists by id and signals the stretch between their common ends. Rows are
 * positions in the books' documents, and m_figures is read by those same positions, so the two
 * must come from the same books. Row texts and the owed sum are worked out on demand and cached in
 * m_rows and m_owed.
 */
#include "DocListModel.h"

#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "DocTexts.h"
#include "Views/RowListModel.h"

#include "Money/MoneyMath.h"

using namespace Qt::Literals::StringLiterals;

DocListModel::DocListModel(AppModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
}

namespace {

// Whether two versions of a record are both drafts listed in the same place and way: the same
// kind, issue day, number, client and reference (a draft's status is always "draft").
bool listedAlike(const Document& a, const Document& b)
{
    // With these alike, a draft keeps its place and what is left to change is its text: a new line
    // price alters the total only. A changed client fails here and sends refresh() to the full
    // comparison.
    return a.id == b.id && a.state == DocState::draft && b.state == DocState::draft && a.kind == b.kind
        && a.issueDate == b.issueDate && a.number == b.number && a.clientID == b.clientID && a.billTo == b.billTo
        && a.reference == b.reference;
}

} // namespace

void DocListModel::remember(const Library& library)
{
    m_kind = ScreenState::of(m_model).docKind();
    m_filter = ScreenState::of(m_model).docFilter();
    m_search = ScreenState::of(m_model).docSearch();
    m_seen = library.documents;
    m_seenClients = library.clients;
    m_seenHome = library.business.homeCurrency;
}

bool DocListModel::refreshInPlace(const Library& library, const Day& today)
{
    // Each test guards something the rows were built from; the day is one because a status can
    // turn with the date. The clients are compared by address: m_seenClients shares its block with
    // the library's list until one of them is written to, and holding it keeps that address from
    // being reused. The return statements that give false all come before the first member is
    // changed, so refresh() can start over from an intact state.
    if (!m_fresh || today != m_today || m_kind != ScreenState::of(m_model).docKind()
        || m_filter != ScreenState::of(m_model).docFilter() || m_search != ScreenState::of(m_model).docSearch()
        || m_seenHome != library.business.homeCurrency || m_seenClients.constData() != library.clients.constData()
        || m_seenClients.size() != library.clients.size() || m_seen.size() != library.documents.size())
        return false;
    QList<qsizetype> changed;
    for (const auto& stretch : library.documents.differencesFrom(m_seen)) {
        // A stretch that moved or changed length means documents were added or removed. Past this
        // test, index i names the same place in both lists.
        if (stretch.oldFrom != stretch.newFrom || stretch.oldCount != stretch.newCount)
            return false;
        for (qsizetype i = stretch.newFrom; i < stretch.newFrom + stretch.newCount; ++i) {
            const Document& before = m_seen.at(i);
            const Document& now = library.documents.at(i);
            if (before == now)
                continue;
            if (!listedAlike(before, now))
                return false;
            changed.append(i);
        }
    }
    // The same documents in the same places: the rows read the new books.
    m_documents = DocumentRows(library.documents, m_documents.indices());
    m_figures = m_model.documentFigures();
    for (qsizetype i : std::as_const(changed)) {
        // A changed draft that the filter or search leaves out has no row, so there is nothing to
        // redraw.
        const int row = rowOf(library.documents.at(i).id);
        if (row < 0)
            continue;
        // The cached text goes before the signal, or a view asking data() in answer would get the
        // old text back.
        m_rows.remove(row);
        emit dataChanged(index(row), index(row));
    }
    // The other remembered values were just found equal and need no update. m_owed stays too: the
    // changed records are drafts, and owed() counts issued invoices only.
    m_seen = library.documents;
    m_revision = OpenBooks::of(m_model).revision();
    return true;
}

void DocListModel::refresh()
{
    const Library& library = OpenBooks::of(m_model).lib();
    const Day today = Day::today();
    if (refreshInPlace(library, today))
        return;
    const DocumentRows next = m_model.docs();
    // Worked out before m_revision and m_today are overwritten below.
    const bool sameBooks = m_fresh && m_revision == OpenBooks::of(m_model).revision() && m_today == today;

    const qsizetype before = m_documents.size();
    const qsizetype after = next.size();
    qsizetype head = 0;
    while (head < before && head < after && m_documents.at(head).id == next.at(head).id)
        ++head;
    qsizetype tail = 0;
    // The bounds keep a row from counting at both ends. For two lists holding the same single
    // document, head is 1; a tail of 1 as well would make the stretch 1 - 1 - 1 = -1 rows long.
    while (tail < before - head && tail < after - head
        && m_documents.at(before - 1 - tail).id == next.at(after - 1 - tail).id)
        ++tail;

    m_revision = OpenBooks::of(m_model).revision();
    m_today = today;
    m_fresh = true;
    remember(library);
    const DocumentFigures figures = m_model.documentFigures();
    if (head == before && head == after && sameBooks) {
        m_documents = next;
        m_figures = figures;
        return; // the same documents, unchanged
    }

    m_owed.reset();
    // Going to or from an empty list is left to the plain removal or insertion below.
    if (head == 0 && tail == 0 && before > 0 && after > 0) {
        // Nothing in common at either end (another kind, filter or search): a new list.
        beginResetModel();
        m_documents = next;
        m_figures = figures;
        m_rows.clear();
        endResetModel();
        return;
    }
    // The stretch that changed goes, the new one comes in; the rows kept at either end are told to
    // redraw after (the books may have changed under them too).
    if (before - head - tail > 0) {
        // Going from A B C D to A X C D gives head = 1 and tail = 2. Row 1 is removed (up to 4 - 2
        // - 1 = 1), leaving A C D; then row 1 is inserted, with the new list put together as A,
        // then X, then C D.
        beginRemoveRows({}, int(head), int(before - tail - 1));
        QList<qsizetype> kept = m_documents.indices();
        kept.remove(head, before - head - tail);
        // The shortened list still points into the old records, which the old m_figures matches,
        // so the figures are replaced after endRemoveRows(). The cache is keyed by row number and
        // is cleared because later rows have moved up.
        m_documents = DocumentRows(m_documents.records(), std::move(kept));
        m_rows.clear();
        endRemoveRows();
    }
    m_figures = figures;
    if (after - head - tail > 0) {
        beginInsertRows({}, int(head), int(after - tail - 1));
        // The rows kept at either end read the new books from here on.
        QList<qsizetype> merged = next.indices().first(head);
        merged.append(next.indices().sliced(head, after - head - tail));
        merged.append(next.indices().last(tail));
        m_documents = DocumentRows(next.records(), std::move(merged));
        m_rows.clear();
        endInsertRows();
    }
    // After a removal alone, or with the same ids in changed books, this is where the rows pass to
    // the new records.
    m_documents = next;
    m_rows.clear();
    if (!m_documents.isEmpty())
        emit dataChanged(index(0), index(int(m_documents.size()) - 1));
}

const DocListModel::Row& DocListModel::row(int index) const
{
    auto found = m_rows.find(index);
    if (found != m_rows.end())
        return *found;
    const Document& document = m_documents.at(index);
    // Figures go by place in the books, not by row: row 0 of a filtered list may be document 7.
    const qsizetype position = m_documents.indexInBooks(index);
    Row row;
    row.id = document.id;
    row.party = DocTexts::party(OpenBooks::of(m_model).lib(), document).value_or(u"No client"_s);
    row.number = document.displayNumber();
    row.day = DocTexts::shortDay(document.issueDate);
    row.total = DocTexts::money(m_figures.at(position).total, document.currency);
    // Uses the day of the last refresh, so rows built at different moments agree on what is
    // overdue.
    row.status = m_figures.status(position, m_today);
    return *m_rows.insert(index, row);
}

int DocListModel::rowOf(const std::optional<QUuid>& id) const
{
    // DocList counts on -1 both for no selection and for a document that is not listed.
    if (!id)
        return -1;
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        if (m_documents.at(i).id == *id)
            return int(i);
    }
    return -1;
}

qint64 DocListModel::owed() const
{
    if (m_owed)
        return *m_owed;
    qint64 sum = 0;
    const Library& library = OpenBooks::of(m_model).lib();
    for (qsizetype row = 0; row < m_documents.size(); ++row) {
        const Document& document = m_documents.at(row);
        if (document.kind != DocKind::invoice || document.state != DocState::issued)
            continue; // only issued invoices have a balance
        const qint64 balance = m_figures.at(m_documents.indexInBooks(row)).balance;
        if (balance != 0)
            sum += toHome(library, balance, document.currency, document.rateMicros);
    }
    // Cached until a full refresh finds a change, since DocList asks at each of its own refreshes.
    m_owed = sum;
    return sum;
}

int DocListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_documents.size());
}

QVariant DocListModel::data(const QModelIndex& index, int role) const
{
    // Turns away an invalid or out-of-range index before row() uses its number to read
    // m_documents.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& shown = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        QString text = shown.party + u", "_s + shown.number + u", "_s + shown.day + u", "_s + shown.total;
        // A draft's number is its status: said once.
        if (shown.number != title(shown.status))
            text += u", "_s + title(shown.status);
        return text;
    }
    case IdRole:
        return shown.id;
    case PartyRole:
        return shown.party;
    case NumberRole:
        return shown.number;
    case DayRole:
        return shown.day;
    case TotalRole:
        return shown.total;
    case StatusRole:
        return int(shown.status);
    default:
        return {};
    }
}

QHash<int, QByteArray> DocListModel::roleNames() const
{
    return withRoleNames(QAbstractListModel::roleNames(),
        { { IdRole, "id" }, { PartyRole, "party" }, { NumberRole, "number" }, { DayRole, "day" },
            { TotalRole, "total" }, { StatusRole, "status" } });
}
