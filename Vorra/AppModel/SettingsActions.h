#pragma once

#include "Models/Library.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppModel;

// What the settings, the exchange rates and the first-run questions do to the books: each one write
// of the model's books.
namespace SettingsActions {

// Changes the business's details.
void changeBusiness(AppModel& model, const std::function<void(Business&)>& change);
// Takes the business's GSTIN as typed, with the state code and PAN it carries.
void setBusinessGSTIN(AppModel& model, const QString& typed);
// The fields whose change reaches beyond themselves: the regime decides which tax fields and rates
// apply, the state the place of supply, the home currency what every amount converts to, the first
// month where each financial year and its numbering begin, the default rate every new line's tax.
void setTaxRegime(AppModel& model, TaxRegime regime);
void setBusinessState(AppModel& model, const std::optional<QString>& stateCode);
void setHomeCurrency(AppModel& model, const QString& code);
void setFinancialYearStart(AppModel& model, qint64 month);
void setDefaultTaxRate(AppModel& model, qint64 basisPoints);
// Copies the image into the library as the business logo and records it; none removes the logo.
void setLogo(AppModel& model, const std::optional<QString>& file);
// Stores the business the first-run questions describe, marks the books onboarded, shows the
// reports for the financial year of today and writes the books at once.
void finishOnboarding(AppModel& model, const std::function<void(Business&)>& answers);

Category addCategory(AppModel& model);
void changeCategory(AppModel& model, const QUuid& category, const std::function<void(Category&)>& change);
void removeCategory(AppModel& model, const QUuid& category);

void addRule(AppModel& model, const QString& text, const QUuid& category);
void removeRule(AppModel& model, const QUuid& rule);

void setSeriesPattern(AppModel& model, const QUuid& series, const QString& pattern);

// A rate of 1 for the currency, updated today.
void addRate(AppModel& model, const QString& currency);
// Stores the rate, updated today; nothing when the currency has no rate or the rate is unchanged.
void setRate(AppModel& model, const QString& currency, qint64 micros);
void removeRate(AppModel& model, const QString& currency);

} // namespace SettingsActions
