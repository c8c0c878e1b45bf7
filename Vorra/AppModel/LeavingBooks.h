#pragma once

#include "AppModel.h"
#include "OpenBooks.h"
#include "PDFArchive.h"
#include "Toast.h"

// Before the model leaves the books open for others (the sample books, a moved library), their
// edits and the PDFs still being written into them are written; when the save fails the switch
// stops with the save's error in the toast, so nothing is left behind unsaved. True when the
// switch may go on.
inline bool saveBeforeLeaving(AppModel& model)
{
    model.pdfArchive().waitForPending();
    if (!OpenBooks::of(model).loaded())
        return true;
    model.saveNow();
    if (!OpenBooks::of(model).saveError())
        return true;
    Toast::of(model).show(*OpenBooks::of(model).saveError(), QStringLiteral("exclamationmark.triangle"));
    return false;
}
