#pragma once

#include "Views/RowListModel.h"

#include <QUuid>

#include <optional>

class AppModel;
class ClientFiguresCache;

// A client as its row shows it: monogram, name, where the client is, what it owes now.
struct ClientListRow {
    QUuid id;
    QString name;
    QString secondLine;
    QString monogram;
    qint64 owed = 0; // in the home currency
    QString owedText; // empty unless it owes something
    bool archived = false;

    bool operator==(const ClientListRow&) const = default;
};

// The client list of the Clients screen: the clients a search finds, active ones first and by
// name.
class ClientListModel : public RowListModel<ClientListRow> {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, SecondLineRole, MonogramRole, OwedRole, OwedTextRole, ArchivedRole };
    using Row = ClientListRow;

    ClientListModel(AppModel& model, ClientFiguresCache& figures, QObject* parent = nullptr);

    // Lists the books as they are now for the search.
    void refresh(const QString& search);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    AppModel& m_model;
    ClientFiguresCache& m_figures;
};

// An item of the catalogue as its row shows it.
struct ItemListRow {
    QUuid id;
    QString name;
    QString secondLine;
    QString priceText; // in the home currency, 0 too

    bool operator==(const ItemListRow&) const = default;
};

// The catalogue list: the items a search finds, in the catalogue's order.
class ItemListModel : public RowListModel<ItemListRow> {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, SecondLineRole, PriceTextRole };
    using Row = ItemListRow;

    explicit ItemListModel(AppModel& model, QObject* parent = nullptr);

    void refresh(const QString& search);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    AppModel& m_model;
};
