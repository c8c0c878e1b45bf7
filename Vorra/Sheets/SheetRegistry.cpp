/*
 * Keeps one table from a sheet's kind to the function that builds its dialog. registerSheets()
 * fills the table and has to run before the first make(), which otherwise finds no maker and
 * returns null.
 */
#include "SheetRegistry.h"

#include "CreditNoteSheet.h"
#include "ExportSheet.h"
#include "OnboardingSheet.h"
#include "PaymentSheet.h"
#include "RatesSheet.h"
#include "RebillSheet.h"
#include "RecurringSheet.h"
#include "ReminderSheet.h"

#include <QMap>

namespace {

QMap<Sheet::Kind, SheetRegistry::Maker>& makers()
{
    // Built at the first call, so add() works whatever order the static objects of the program are
    // set up in.
    static QMap<Sheet::Kind, SheetRegistry::Maker> table;
    return table;
}

// A Dialog needs a constructor that takes the model, the sheet and the parent, in that order.
template <typename Dialog>
void addSheet(Sheet::Kind kind)
{
    SheetRegistry::add(kind, [](AppModel& model, const Sheet& sheet, QWidget* parent) -> QDialog* {
        return new Dialog(model, sheet, parent);
    });
}

} // namespace

namespace SheetRegistry {

void add(Sheet::Kind kind, Maker maker)
{
    makers().insert(kind, std::move(maker));
}

QDialog* make(AppModel& model, const Sheet& sheet, QWidget* parent)
{
    const auto found = makers().constFind(sheet.kind);
    return found == makers().constEnd() ? nullptr : (*found)(model, sheet, parent);
}

} // namespace SheetRegistry

void registerSheets()
{
    addSheet<PaymentSheet>(Sheet::Kind::payment);
    addSheet<CreditNoteSheet>(Sheet::Kind::creditNote);
    addSheet<ReminderSheet>(Sheet::Kind::reminder);
    addSheet<RebillSheet>(Sheet::Kind::rebill);
    addSheet<RecurringSheet>(Sheet::Kind::recurring);
    addSheet<RatesSheet>(Sheet::Kind::rates);
    addSheet<ExportSheet>(Sheet::Kind::exportYear);
    addSheet<OnboardingSheet>(Sheet::Kind::onboarding);
}
