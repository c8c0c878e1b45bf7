#pragma once

#include "Pieces/Card.h"

#include <QUuid>

#include <optional>

class ExpenseBinding;
class KField;
class KTextArea;
class LinkButton;
class PopUpPicker;
class QCheckBox;
class ThemedLabel;
struct Expense;
struct Library;

// What an expense was for: the client and project it was spent on (with a quick new project),
// whether it is charged on to the client and where it was put on an invoice, and free notes.
//
// A project made with "New…" is named in place: a name box stands in for the project picker with
// the keyboard and the default name selected, so what is typed next names the project. Return or
// leaving the box brings the picker back.
class PurposeCard : public Card {
    Q_OBJECT
public:
    explicit PurposeCard(const ExpenseBinding& binding, QWidget* parent = nullptr);

    void display(const Expense& expense, const Library& library);
    // "Add to …": makes the expense a line of a draft invoice for its client.
    LinkButton* addToInvoiceButton() const { return m_addToInvoice; }
    LinkButton* newProjectButton() const { return m_newProject; }
    KTextArea* notesField() const { return m_notes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeProject();
    // Brings the picker back in place of the name box; with the keyboard when the box held it.
    void endNaming();

    const ExpenseBinding& m_binding;
    PopUpPicker* m_client;
    PopUpPicker* m_project;
    KField* m_projectName;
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
    std::optional<QUuid> m_namedProject; // the project the name box names, while it shows
};
