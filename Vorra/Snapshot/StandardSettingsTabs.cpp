#include "Snapshotter.h"

// Every settings tab the screenshot mode draws on its own, by scene name: a tab joins with one
// line here, for example
//     Snapshotter::registerSettingsTab(u"62-settings-invoices"_s, [](AppModel& m) { return new InvoiceSettings(m); });
// A scene with no line draws a placeholder.
void Snapshotter::registerStandardSettingsTabs()
{
    static const bool registered = [] { return true; }();
    (void)registered;
}
