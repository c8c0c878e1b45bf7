#pragma once

#include "Models/Library.h"

#include <QString>
#include <QUuid>

#include <functional>

class AppModel;

// Making, editing, and archiving or deleting clients, their projects and the catalogue, each one
// write of the model's books.
namespace ClientActions {

// A new client in the home currency and country (and, in India, the business's state), selected
// on the clients screen; its editor takes the keyboard.
Client newClient(AppModel& model);
// Writes the client; the drafts that name it follow a change of its tax identity.
void update(AppModel& model, const Client& client);
// Deletes the client, or archives it when documents name it (and says so).
void deleteClient(AppModel& model, const QUuid& client);

// A new catalogue item, taxed at the business's default rate when the regime charges tax.
CatalogItem addItem(AppModel& model);
void changeItem(AppModel& model, const QUuid& item, const std::function<void(CatalogItem&)>& change);
void deleteItem(AppModel& model, const QUuid& item);

Project addProject(AppModel& model, const QUuid& client);
void changeProject(AppModel& model, const QUuid& project, const std::function<void(Project&)>& change);

} // namespace ClientActions
