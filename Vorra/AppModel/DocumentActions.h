#pragma once

#include "Models/Library.h"

#include <QUuid>

class AppModel;

// Acts on documents beside the model's own (new, update, issue, send, record a payment), each one
// write of the model's books.
namespace DocumentActions {

// The document as the books store it: a draft takes the rate of the home currency and the place
// of supply of its client (a credit note, that of its invoice).
Document storedForm(const Library& library, Document document);

// Takes the payment off the invoice (and off the bank line it was matched from), then files the
// invoice's PDF again.
void removePayment(AppModel& model, const QUuid& payment, const QUuid& invoice);
// Adds the client's unbilled expenses to the draft, in place of its blank lines; nothing when the
// document is no longer a draft with a client.
void addBillableExpenses(AppModel& model, const QUuid& draft);
// Removes the line from the draft; the expense it charged on is free to be billed again.
void removeDraftLine(AppModel& model, const QUuid& draft, const QUuid& line);

} // namespace DocumentActions
