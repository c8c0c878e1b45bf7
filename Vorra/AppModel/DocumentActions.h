#pragma once

#include "Export/Reminder.h"
#include "Models/Library.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class AppModel;

// Making, editing, issuing, sending and settling documents, each one write of the model's books,
// and the documents' PDFs.
namespace DocumentActions {

// A new draft of the kind for the client (without one, the only client still in use, when there is
// exactly one), with one blank line, selected on the invoices screen; its editor takes the keyboard.
Document newDocument(AppModel& model, DocKind kind, const std::optional<QUuid>& client = std::nullopt);
// Writes the document in the form the books store it (storedForm).
void update(AppModel& model, const Document& document);
// Makes the draft out to the client (or to no one), with the client's terms.
void setClient(AppModel& model, const std::optional<QUuid>& client, const QUuid& document);

// The document as the books store it: a draft takes the rate of the home currency and the place
// of supply of its client (a credit note, that of its invoice).
Document storedForm(const Library& library, Document document);

// Numbers the draft, archives its PDF (on the worker) and says so; a refusal is shown.
void issue(AppModel& model, const QUuid& document);
// Sends the document to its client: issued first when it is a draft, composed from the reminder
// texts (or the given ones), handed to the mail program with its PDF, and recorded once the mail
// program has it. Returns whether the mail program took it (else a toast said why not).
bool email(AppModel& model, const QUuid& document, std::optional<Reminder::Tone> tone = std::nullopt,
    const std::optional<QString>& body = std::nullopt, const std::optional<QString>& subject = std::nullopt);

// Asks where to save the document's PDF and writes it there.
void savePDF(AppModel& model, const QUuid& document);
std::optional<QByteArray> pdfData(const AppModel& model, const QUuid& document);
// The PDF of a document as given (the live preview's draft), drawn with the books as they are
// now, the business logo and today's day.
QByteArray pdfData(const AppModel& model, const Document& document);
// Writes the PDF of an issued document into the library's "Invoices/<year>" folder, after those
// still being written; the path written, none for a draft or when it could not be written.
std::optional<QString> archivePDF(AppModel& model, const QUuid& document);
// The same on the model's PDF worker, drawn from the books as they are now; returns at once.
void archivePDFLater(AppModel& model, const QUuid& document);
QString pdfName(const AppModel& model, const Document& document);

void duplicate(AppModel& model, const QUuid& document);
void convert(AppModel& model, const QUuid& document);
void setEstimate(AppModel& model, const QUuid& document, bool accepted);
void voidDoc(AppModel& model, const QUuid& document);
void deleteDraft(AppModel& model, const QUuid& document);

// None on success, else the refusal's text (nothing recorded).
std::optional<QString> recordPayment(AppModel& model, const Payment& payment, const QUuid& invoice);
std::optional<QString> creditNote(
    AppModel& model, const QUuid& invoice, std::optional<qint64> amount, const QString& reason);
// Takes the payment off the invoice (and off the bank line it was matched from), then files the
// invoice's PDF again (on the worker).
void removePayment(AppModel& model, const QUuid& payment, const QUuid& invoice);

// Charges the expenses on to the client's draft invoice (a new one when there is none).
void rebill(AppModel& model, const QList<QUuid>& expenses, const QUuid& client);
// Adds the client's unbilled expenses to the draft, in place of its blank lines; nothing when the
// document is no longer a draft with a client.
void addBillableExpenses(AppModel& model, const QUuid& draft);
// Removes the line from the draft; the expense it charged on is free to be billed again.
void removeDraftLine(AppModel& model, const QUuid& draft, const QUuid& line);

} // namespace DocumentActions
