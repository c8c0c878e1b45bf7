#pragma once

#include "AppModel/Sheet.h"

#include "Models/Document.h"
#include "Models/Library.h"
#include "Money/Day.h"

#include <QSize>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppModel;

// What the scenes of one pass share: the lookups of records in the model's books, the window's
// size, and the end of the pass.
namespace SnapshotScenes {

// The first document in stored order that passes the test.
std::optional<QUuid> doc(const AppModel& model, const std::function<bool(const Document&)>& test);
// The first expense in stored order whose vendor is exactly the text.
std::optional<QUuid> exp(const AppModel& model, const QString& vendor);

// Gives the main window's content (below its menu bar) the size, when there is a main window,
// centring the window when asked.
void setWindowSize(QSize size, bool centre);

// A sheet of the kind over the books as the pictures show it, about a record they hold: an issued
// invoice still owed, the first one overdue for a reminder, the client of the first expense not
// billed yet; none when the books hold nothing it could be about.
std::optional<Sheet> sheetOf(Sheet::Kind kind, const Library& library, const Day& today);

// The sheets (one of every kind, in the order of their list) and settings tabs drawn on their own,
// then, in the light pass, the sample PDFs.
void sheetsTabsAndPDFs(AppModel& model, const QString& out, const QString& suffix);

} // namespace SnapshotScenes
