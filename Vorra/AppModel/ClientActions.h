#pragma once

#include "Models/Library.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppModel;

// Making, editing, and archiving or deleting clients, their projects and the catalogue, each one
// write of the model's books.
namespace ClientActions {

// A new client in the home currency and country (and, in India, the business's state), selected
// on the clients screen; its editor takes the keyboard.
Client newClient(AppModel& model);
// Writes the client whole; the drafts that name it follow a change of its tax identity.
void update(AppModel& model, const Client& client);
// Changes what concerns the client alone: its name, contact details, address, the currency and
// terms of its new documents, its notes, whether it is archived. Nothing when it has left the books.
void changeClient(AppModel& model, const QUuid& client, const std::function<void(Client&)>& change);
// The fields that decide where the client's supplies are taxed: its drafts take the place of supply
// and the supply type they give. A field given the value it has leaves the drafts as the user set them.
void setTaxID(AppModel& model, const QUuid& client, const QString& taxID);
void setState(AppModel& model, const QUuid& client, const std::optional<QString>& stateCode);
void setCountry(AppModel& model, const QUuid& client, const QString& country);
void setSEZ(AppModel& model, const QUuid& client, bool sez);
// Deletes the client, or archives it when documents name it (and says so).
void deleteClient(AppModel& model, const QUuid& client);

// A new catalogue item, taxed at the business's default rate when the regime charges tax.
CatalogItem addItem(AppModel& model);
void changeItem(AppModel& model, const QUuid& item, const std::function<void(CatalogItem&)>& change);
void deleteItem(AppModel& model, const QUuid& item);

Project addProject(AppModel& model, const QUuid& client);
void changeProject(AppModel& model, const QUuid& project, const std::function<void(Project&)>& change);

} // namespace ClientActions
