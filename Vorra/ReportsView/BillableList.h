#pragma once

#include "Models/Expense.h"
#include "Money/Day.h"

#include "Presses/RowActions.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QUuid>

struct Library;

// The billable expenses not yet on an invoice, one card per client (by client name in code-point
// order), oldest expense first within a card: the card's header with the client's name, its total
// in the home currency and the "Add to Invoice" button, then a row per expense with its cost in its
// own currency. Expenses without a client are in no card. Laid out as one list of items, the
// header and the rows of each card, so that thousands of expenses cost only the rows in view.
class BillableModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, ClientRole, ExpensesRole, AmountRole, DateRole, LastRole };
    enum class Kind { header, expense };

    struct Card {
        QUuid client;
        QString name; // empty when no client has the id
        qint64 total = 0; // home-currency minor units
        QList<Expense> expenses;
    };

    using QAbstractListModel::QAbstractListModel;

    // The cards of the unbilled expenses (oldest first, as the calculator lists them).
    static QList<Card> cardsOf(const Library& library, const QList<Expense>& unbilled);
    void setCards(QList<Card> cards, const QString& homeCurrency);
    const QList<Card>& cards() const { return m_cards; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Item {
        qsizetype card;
        qsizetype expense; // -1 for the header
    };

    QList<Card> m_cards;
    QList<Item> m_items;
    QString m_currency;
};

// Draws the cards piece by piece (each item draws its part of the card) and reports clicks on a
// card's "Add to Invoice" button.
class BillableDelegate : public QStyledItemDelegate, public RowActions {
    Q_OBJECT
public:
    static constexpr int cardGap = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QRectF buttonRect(const QRect& headerRect);

    QList<Button> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    void pressButton(const QModelIndex& index, int button) override;

signals:
    void addToInvoice(const QList<QUuid>& expenses, const QUuid& client);
};
