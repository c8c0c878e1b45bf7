#include "SheetHost.h"

// Every sheet's dialog, by its kind: a sheet joins the window with one line here. A kind with no
// line shows a placeholder; the bank result is its text alone.
void registerStandardSheets()
{
    static const bool registered = [] {
        SheetHost::registerFactory(Sheet::Kind::bankResult,
            [](AppModel&, const Sheet& sheet, QWidget* parent) { return SheetHost::textSheet(sheet.text, parent); });
        return true;
    }();
    (void)registered;
}
