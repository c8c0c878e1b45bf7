#include "Snapshotter.h"

#include "SettingsView/SettingsPages.h"

using namespace Qt::Literals::StringLiterals;

// Every settings tab the screenshot mode draws on its own, by scene name: a tab joins with one
// line here, for example
//     Snapshotter::registerSettingsTab(u"62-settings-invoices"_s, [](AppModel& m) { return new InvoiceSettings(m); });
// A scene with no line draws a placeholder.
void Snapshotter::registerStandardSettingsTabs()
{
    static const bool registered = [] {
        registerSettingsTab(u"60-settings-business"_s, [](AppModel& m) { return new BusinessSettings(m); });
        registerSettingsTab(u"61-settings-tax"_s, [](AppModel& m) { return new TaxSettings(m); });
        registerSettingsTab(u"62-settings-invoices"_s, [](AppModel& m) { return new InvoiceSettings(m); });
        registerSettingsTab(u"63-settings-expenses"_s, [](AppModel& m) { return new ExpenseSettings(m); });
        registerSettingsTab(u"64-settings-library"_s, [](AppModel& m) { return new LibrarySettings(m); });
        return true;
    }();
    (void)registered;
}
