#pragma once

#include "EditorColumn.h"

#include "Models/Library.h"

#include <QUuid>

class AppModel;
class ClientFiguresCache;
class ClientProjectsCard;
class ClientTaxCard;
class CountryPicker;
class KField;
class KTextArea;
class QCheckBox;
class QLineEdit;
class TextBox;
class Row;
class StatePicker;
class ThemedLabel;
class VorraButton;

// The editor of one client beside the Clients screen's list, with no save button: its name as the
// title, what it was billed and owes and how many invoices it has, "New Invoice" and (while it has
// unbilled billable expenses) "Re-bill Expenses…", the contact card, the card of tax identity and
// terms, the projects card, and "Archived" with "Delete Client". Every change is written through the
// client's actions; those of its country and state bring the client's drafts up to date.
class ClientEditor : public EditorColumn {
    Q_OBJECT
public:
    ClientEditor(AppModel& model, const QUuid& id, ClientFiguresCache& figures, QWidget* parent = nullptr);

    const QUuid& id() const { return m_id; }
    // Shows the client as the books hold it now.
    void refresh();

    QLineEdit* titleField() const;

private:
    // The client of the books, or a blank one when it has left them.
    Client client() const;
    // Changes what concerns the client alone.
    void change(const std::function<void(Client&)>& edit);

    AppModel& m_model;
    QUuid m_id;
    ClientFiguresCache& m_figures;
    TextBox* m_title;
    ThemedLabel* m_billed;
    ThemedLabel* m_owed;
    ThemedLabel* m_invoices;
    VorraButton* m_newInvoice;
    VorraButton* m_rebill;
    KField* m_contact;
    KField* m_email;
    KField* m_phone;
    KTextArea* m_address;
    CountryPicker* m_country;
    Row* m_stateRow;
    StatePicker* m_state;
    ClientTaxCard* m_tax;
    ClientProjectsCard* m_projects;
    QCheckBox* m_archived;
    VorraButton* m_delete;
};
