#pragma once

#include "Theme/Card.h"

#include <QUuid>

#include <optional>

class ExpenseBinding;
class KTextArea;
class LinkButton;
class PopUpPicker;
class QCheckBox;
class ThemedLabel;
struct Expense;
struct Library;

// What an expense was for: the client and project it was spent on (with a quick new project),
// whether it is charged on to the client and where it was put on an invoice, and free notes.
class PurposeCard : public Card {
    Q_OBJECT
public:
    explicit PurposeCard(const ExpenseBinding& binding, QWidget* parent = nullptr);

    void display(const Expense& expense, const Library& library);

private:
    void makeProject();

    const ExpenseBinding& m_binding;
    PopUpPicker* m_client;
    PopUpPicker* m_project;
    LinkButton* m_newProject;
    QCheckBox* m_billable;
    LinkButton* m_rebilled;
    LinkButton* m_addToInvoice;
    ThemedLabel* m_chooseClient;
    KTextArea* m_notes;
    QList<QPair<QString, QString>> m_clientItems; // what each picker lists: title and tag
    QList<QPair<QString, QString>> m_projectItems;
    std::optional<QUuid> m_rebilledDoc;
    std::optional<QUuid> m_shownClient;
};
