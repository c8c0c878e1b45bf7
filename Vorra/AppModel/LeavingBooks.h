#pragma once

#include "AppModel.h"

// Before the model leaves the books open for others (the sample books, a moved library), their
// edits are written; when that fails the switch stops with the save's error in the toast, so
// nothing is left behind unsaved. True when the switch may go on.
inline bool saveBeforeLeaving(AppModel& model)
{
    if (!model.loaded())
        return true;
    model.saveNow();
    if (!model.saveError())
        return true;
    model.toast().show(*model.saveError(), QStringLiteral("exclamationmark.triangle"));
    return false;
}
