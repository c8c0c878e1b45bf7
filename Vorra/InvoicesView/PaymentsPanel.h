#pragma once

#include "Models/Library.h"

#include <QWidget>

class AppModel;
class QVBoxLayout;

// How an issued invoice stands: its balance, the payments received (each with a button that takes
// it out again, without asking) and the issued credit notes against it (each opens that note).
class PaymentsPanel : public QWidget {
    Q_OBJECT
public:
    PaymentsPanel(AppModel& model, const Document& invoice, QWidget* parent = nullptr);

    // The issued credit notes against the invoice, in the order the books hold them.
    static QList<Document> creditNotes(const Library& library, const QUuid& invoiceID);

    // Shows the credit note in the invoices screen.
    static void openCreditNote(AppModel& model, const QUuid& creditNoteID);

private:
    void addPayment(const Payment& payment);
    void addCreditNote(const Document& note);

    AppModel& m_model;
    Document m_invoice;
    QVBoxLayout* m_column;
};
