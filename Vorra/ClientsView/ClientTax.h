#pragma once

#include "Models/Library.h"

#include <QString>
#include <optional>

// How a client's tax identity reads in its editor.
namespace ClientTax {

// A client of an Indian business who is not abroad: its tax ID is a GSTIN and it has a state.
bool isDomestic(const Business& business, const Client& client);
// "New invoices: " and the title of the supply type a new invoice to the client gets (under a
// letter of undertaking for exports and SEZ units), then ".".
QString supplyNote(const Business& business, const Client& client);
// The state code a valid GSTIN starts with, when the client has chosen another state; else none.
std::optional<QString> gstinStateHint(const Client& client);
// "GSTIN is from <state>. Use that state", naming the state of the code (the code itself when no
// state has it).
QString hintTitle(const QString& stateCode);

} // namespace ClientTax
