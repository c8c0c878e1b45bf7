#pragma once

#include "Views/ListChanges.h"

#include <QUuid>

#include <optional>

class AppModel;
class ClientFiguresCache;

// The client list of the Clients screen: the clients a search finds, active ones first and by
// name, each with what its row shows (monogram, name, where the client is, what it owes now).
class ClientListModel : public ListRowsModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, SecondLineRole, MonogramRole, OwedRole, OwedTextRole, ArchivedRole };

    struct Row {
        QUuid id;
        QString name;
        QString secondLine;
        QString monogram;
        qint64 owed = 0; // in the home currency
        QString owedText; // empty unless it owes something
        bool archived = false;

        bool operator==(const Row&) const = default;
    };

    ClientListModel(AppModel& model, ClientFiguresCache& figures, QObject* parent = nullptr);

    // Lists the books as they are now for the search.
    void refresh(const QString& search);

    const Row& row(int index) const { return m_rows.at(index); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    AppModel& m_model;
    ClientFiguresCache& m_figures;
    QList<Row> m_rows;
};

// The catalogue list: the items a search finds, in the catalogue's order.
class ItemListModel : public ListRowsModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, SecondLineRole, PriceTextRole };

    struct Row {
        QUuid id;
        QString name;
        QString secondLine;
        QString priceText; // in the home currency, 0 too

        bool operator==(const Row&) const = default;
    };

    explicit ItemListModel(AppModel& model, QObject* parent = nullptr);

    void refresh(const QString& search);

    const Row& row(int index) const { return m_rows.at(index); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    AppModel& m_model;
    QList<Row> m_rows;
};
