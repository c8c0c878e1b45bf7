#pragma once

#include "Models/Library.h"

#include <QString>
#include <QUuid>

#include <functional>

class AppModel;

// Acts on the catalogue and the clients' projects beside the model's own client actions (new,
// update, delete), each one write of the model's books.
namespace ClientActions {

// A new catalogue item, taxed at the business's default rate when the regime charges tax.
CatalogItem addItem(AppModel& model);
void changeItem(AppModel& model, const QUuid& item, const std::function<void(CatalogItem&)>& change);
void deleteItem(AppModel& model, const QUuid& item);

Project addProject(AppModel& model, const QUuid& client);
void changeProject(AppModel& model, const QUuid& project, const std::function<void(Project&)>& change);

} // namespace ClientActions
