#pragma once

#include <QObject>
#include <QUuid>

#include <optional>

class AppModel;

// The records chosen on the screens (an expense, a document, a client), and the record the user has
// just asked for, whose editor takes the keyboard once.
class Selection final : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QUuid> selectedExpense READ selectedExpense WRITE setSelectedExpense NOTIFY
            selectedExpenseChanged)
    Q_PROPERTY(std::optional<QUuid> selectedDoc READ selectedDoc WRITE setSelectedDoc NOTIFY selectedDocChanged)
    Q_PROPERTY(
        std::optional<QUuid> selectedClient READ selectedClient WRITE setSelectedClient NOTIFY selectedClientChanged)

public:
    // The selection of the model, for a file that reads it without the rest of the model.
    static Selection& of(AppModel& model);
    static const Selection& of(const AppModel& model);

    std::optional<QUuid> selectedExpense() const { return m_selectedExpense; }
    void setSelectedExpense(std::optional<QUuid> id);
    std::optional<QUuid> selectedDoc() const { return m_selectedDoc; }
    void setSelectedDoc(std::optional<QUuid> id);
    std::optional<QUuid> selectedClient() const { return m_selectedClient; }
    void setSelectedClient(std::optional<QUuid> id);

    // The record the user has just asked for (New Expense, New Invoice, a new client); whether a
    // record is it is answered once: its editor then takes the keyboard, wherever the focus was.
    void markFresh(const QUuid& id) { m_fresh = id; }
    bool takeFresh(const QUuid& id);

signals:
    void selectedExpenseChanged();
    void selectedDocChanged();
    void selectedClientChanged();

private:
    std::optional<QUuid> m_selectedExpense;
    std::optional<QUuid> m_selectedDoc;
    std::optional<QUuid> m_selectedClient;
    std::optional<QUuid> m_fresh;
};
