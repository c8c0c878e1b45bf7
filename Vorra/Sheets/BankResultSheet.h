#pragma once

#include "SheetDialog.h"

// What a bank statement's import did, in its own words: the sheet's text as it is, never read as
// markup, and "Done", which holds the keyboard, so that Return or Space closes the sheet as Escape
// does.
class BankResultSheet : public SheetDialog {
    Q_OBJECT
public:
    BankResultSheet(AppModel& model, const Sheet& sheet, QWidget* parent = nullptr);
};
