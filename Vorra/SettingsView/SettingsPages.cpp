/*
 * Puts together the pages of the settings window from their sections. Each constructor hands
 * SettingsPage the least height to ask for and then adds its sections from top to bottom, and that
 * order is also the order in which their record buttons follow in the Tab key's path.
 */
#include "SettingsPages.h"

#include "CategoriesSection.h"
#include "IdentitySection.h"
#include "InvoiceDefaultsSection.h"
#include "LibraryLocationSection.h"
#include "LibraryNotes.h"
#include "MoneySection.h"
#include "NumberingSection.h"
#include "PaymentSection.h"
#include "ReceiptsMileageSection.h"
#include "RulesSection.h"
#include "TaxIdentitySection.h"

BusinessSettings::BusinessSettings(AppModel& model, QWidget* parent)
    : SettingsPage(560, parent)
{
    addSection(new IdentitySection(model));
    addSection(new PaymentSection(model));
}

TaxSettings::TaxSettings(AppModel& model, QWidget* parent)
    : SettingsPage(520, parent)
{
    addSection(new TaxIdentitySection(model));
    addSection(new MoneySection(model));
}

InvoiceSettings::InvoiceSettings(AppModel& model, QWidget* parent)
    : SettingsPage(520, parent)
{
    addSection(new NumberingSection(model));
    addSection(new InvoiceDefaultsSection(model));
}

ExpenseSettings::ExpenseSettings(AppModel& model, QWidget* parent)
    : SettingsPage(560, parent)
{
    addSection(new CategoriesSection(model));
    // The buttons that add and remove rules come after the mileage fields for the Tab key,
    // although this section stands above them.
    addSection(new RulesSection(model));
    addSection(new ReceiptsMileageSection(model));
}

LibrarySettings::LibrarySettings(AppModel& model, NetworkUse network, QWidget* parent)
    : SettingsPage(440, parent)
{
    addSection(new LibraryLocationSection(model));
    // Takes the network use in place of the model, unlike the sections around it.
    addSection(new PrivacySection(network));
    addSection(new SampleBooksSection(model));
}
