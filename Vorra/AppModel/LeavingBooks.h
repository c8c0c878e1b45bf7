#pragma once

#include "AppModel.h"
#include "OpenBooks.h"
#include "Toast.h"

// Before the model leaves the books open for others (the sample books, a moved library), their
// edits are written; when that fails the switch stops with the save's error in the toast, so
// nothing is left behind unsaved. True when the switch may go on.
inline bool saveBeforeLeaving(AppModel& model)
{
    if (!OpenBooks::of(model).loaded())
        return true;
    model.saveNow();
    if (!OpenBooks::of(model).saveError())
        return true;
    Toast::of(model).show(*OpenBooks::of(model).saveError(), QStringLiteral("exclamationmark.triangle"));
    return false;
}
