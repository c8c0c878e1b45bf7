/*
 * Turns the open books into the rows of two lists, the clients and the catalogue items. A refresh
 * asks ClientLists for the positions that match the search, builds a new set of rows from the
 * library and hands it to replaceRows with the id as the row's key. data() then answers from the
 * stored rows without going back to the books, so what a view shows is as old as the last refresh.
 */
#include "ClientListModel.h"

#include "AppModel/ClientFigures.h"
#include "ClientLists.h"

#include "AppModel/OpenBooks.h"
#include "Money/MoneyFormat.h"

using namespace Qt::Literals::StringLiterals;

ClientListModel::ClientListModel(AppModel& model, ClientFiguresCache& figures, QObject* parent)
    : RowListModel(parent)
    , m_model(model)
    , m_figures(figures)
{
}

void ClientListModel::refresh(const QString& search)
{
    const Library& library = OpenBooks::of(m_model).lib();
    const Currency home = library.home();
    QList<Row> next;
    for (const qsizetype position : ClientLists::clients(library, search)) {
        // The positions index this very library's clients, so they are used up within the call and
        // not kept.
        const Client& client = library.clients.at(position);
        Row row;
        row.id = client.id;
        row.name = client.name;
        row.secondLine = ClientLists::secondLine(client);
        row.monogram = ClientLists::monogram(client.name);
        row.owed = m_figures.figures(library, client.id).owed;
        // The text stays empty at 0 or below; data() tests for that before it adds the amount to
        // what a screen reader says.
        if (row.owed > 0)
            row.owedText = MoneyFormat::string(row.owed, home);
        row.archived = client.archived;
        next.append(row);
    }
    // The key is the id because two clients may share a name, and a name changes while it is
    // edited.
    replaceRows(m_rows, next, [](const Row& row) { return row.id; });
}

QVariant ClientListModel::data(const QModelIndex& index, int role) const
{
    const Row* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->name;
    case Qt::AccessibleTextRole: {
        // Joined with commas: a client "Asha" in Kerala who owes nothing reads "Asha, Kerala", and
        // one who owes has the amount added as a third part.
        QString text = row->name + u", "_s + row->secondLine;
        if (!row->owedText.isEmpty())
            text += u", "_s + row->owedText;
        return text;
    }
    case IdRole:
        return row->id;
    case SecondLineRole:
        return row->secondLine;
    case MonogramRole:
        return row->monogram;
    case OwedRole:
        return row->owed;
    case OwedTextRole:
        return row->owedText;
    case ArchivedRole:
        return row->archived;
    default:
        return {};
    }
}

QHash<int, QByteArray> ClientListModel::roleNames() const
{
    return withRoleNames(QAbstractListModel::roleNames(),
        { { IdRole, "id" }, { SecondLineRole, "secondLine" }, { MonogramRole, "monogram" }, { OwedRole, "owed" },
            { OwedTextRole, "owedText" }, { ArchivedRole, "archived" } });
}

ItemListModel::ItemListModel(AppModel& model, QObject* parent)
    : RowListModel(parent)
    , m_model(model)
{
}

void ItemListModel::refresh(const QString& search)
{
    const Library& library = OpenBooks::of(m_model).lib();
    const Currency home = library.home();
    QList<Row> next;
    for (const qsizetype position : ClientLists::items(library, search)) {
        const CatalogItem& item = library.items.at(position);
        // The values follow the order of ItemListRow's fields. The last three are all strings, so
        // two of them swapped would still compile and show the wrong text.
        next.append({ item.id, item.name, ClientLists::secondLine(item), MoneyFormat::string(item.priceMinor, home) });
    }
    replaceRows(m_rows, next, [](const Row& row) { return row.id; });
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    const Row* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->name;
    case IdRole:
        return row->id;
    case SecondLineRole:
        return row->secondLine;
    case PriceTextRole:
        return row->priceText;
    default:
        return {};
    }
}

QHash<int, QByteArray> ItemListModel::roleNames() const
{
    return withRoleNames(QAbstractListModel::roleNames(),
        { { IdRole, "id" }, { SecondLineRole, "secondLine" }, { PriceTextRole, "priceText" } });
}
