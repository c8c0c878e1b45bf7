#pragma once

#include "LibraryNotes.h"
#include "SettingsForm.h"

class AppModel;

// The pages of the settings window, each a grouped form of its own height over the one model.

// Business: who the business is on its documents, and how it gets paid.
class BusinessSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit BusinessSettings(AppModel& model, QWidget* parent = nullptr);
};

// Tax: the regime and tax identity, the default rate, the home currency and the financial year.
class TaxSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit TaxSettings(AppModel& model, QWidget* parent = nullptr);
};

// Invoices: number series and the defaults of new documents.
class InvoiceSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit InvoiceSettings(AppModel& model, QWidget* parent = nullptr);
};

// Expenses: categories, rules, receipt dates and mileage.
class ExpenseSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit ExpenseSettings(AppModel& model, QWidget* parent = nullptr);
};

// Library: where the books are kept, privacy (what this build asks of the network), and the sample
// books.
class LibrarySettings : public SettingsPage {
    Q_OBJECT
public:
    LibrarySettings(AppModel& model, NetworkUse network, QWidget* parent = nullptr);
};
