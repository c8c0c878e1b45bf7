#include "SheetHost.h"

#include "Sheets/CreditNoteSheet.h"
#include "Sheets/ExportSheet.h"
#include "Sheets/OnboardingSheet.h"
#include "Sheets/PaymentSheet.h"
#include "Sheets/RatesSheet.h"
#include "Sheets/RebillSheet.h"
#include "Sheets/RecurringSheet.h"
#include "Sheets/ReminderSheet.h"

namespace {
// The dialog of a sheet whose class is made from the model, the sheet and the window.
template <typename Dialog>
QDialog* make(AppModel& model, const Sheet& sheet, QWidget* parent)
{
    return new Dialog(model, sheet, parent);
}
} // namespace

// Every sheet's dialog, by its kind: a sheet joins the window with one line here. A kind with no
// line shows a placeholder; the bank result is its text alone.
void registerStandardSheets()
{
    static const bool registered = [] {
        SheetHost::registerFactory(Sheet::Kind::payment, make<PaymentSheet>);
        SheetHost::registerFactory(Sheet::Kind::creditNote, make<CreditNoteSheet>);
        SheetHost::registerFactory(Sheet::Kind::reminder, make<ReminderSheet>);
        SheetHost::registerFactory(Sheet::Kind::rebill, make<RebillSheet>);
        SheetHost::registerFactory(Sheet::Kind::bankResult,
            [](AppModel&, const Sheet& sheet, QWidget* parent) { return SheetHost::textSheet(sheet.text, parent); });
        SheetHost::registerFactory(Sheet::Kind::recurring, make<RecurringSheet>);
        SheetHost::registerFactory(Sheet::Kind::exportYear, make<ExportSheet>);
        SheetHost::registerFactory(Sheet::Kind::onboarding, make<OnboardingSheet>);
        SheetHost::registerFactory(Sheet::Kind::rates, make<RatesSheet>);
        return true;
    }();
    (void)registered;
}
