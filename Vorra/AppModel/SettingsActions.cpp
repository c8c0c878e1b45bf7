/*
 * Turns each edit of the settings, the exchange rates and the first-run answers into a function
 * run on the open books. Business fields go through changeBusiness, categories, rules and number
 * series through RecordEdits, and rates straight to changeLib, found by currency code. Functions
 * that capture their arguments by reference must have run before the call given them returns.
 */
#include "SettingsActions.h"
#include "AppModel.h"
#include "OpenBooks.h"
#include "ScreenState.h"

#include "RecordEdits.h"

#include "Books/Expenses.h"

using namespace Qt::Literals::StringLiterals;

namespace SettingsActions {

void changeBusiness(AppModel& model, const std::function<void(Business&)>& change)
{
    OpenBooks::of(model).changeLib([&](Library& library) { change(library.business); });
}

void setBusinessGSTIN(AppModel& model, const QString& typed)
{
    changeBusiness(model, [&](Business& business) { business.takeGSTIN(typed); });
}

void setTaxRegime(AppModel& model, TaxRegime regime)
{
    changeBusiness(model, [&](Business& business) { business.regime = regime; });
}

void setBusinessState(AppModel& model, const std::optional<QString>& stateCode)
{
    // An empty optional is stored as it comes, which clears the state.
    changeBusiness(model, [&](Business& business) { business.stateCode = stateCode; });
}

void setHomeCurrency(AppModel& model, const QString& code)
{
    changeBusiness(model, [&](Business& business) { business.homeCurrency = code; });
}

void setFinancialYearStart(AppModel& model, qint64 month)
{
    changeBusiness(model, [&](Business& business) { business.fyStartMonth = month; });
}

void setDefaultTaxRate(AppModel& model, qint64 basisPoints)
{
    // Basis points are hundredths of a percent: 1800 is 18%.
    changeBusiness(model, [&](Business& business) { business.defaultTaxBP = basisPoints; });
}

void finishOnboarding(AppModel& model, const std::function<void(Business&)>& answers)
{
    OpenBooks::of(model).changeLib([&](Library& library) {
        answers(library.business);
        library.onboarded = true;
    });
    // Asked for after the change, because the answers may move the month the financial year starts
    // in.
    ScreenState::of(model).setReportFY(OpenBooks::of(model).lib().fy(Day::today()));
    model.saveNow();
}

Category addCategory(AppModel& model)
{
    const Category category(u"New category"_s, u"tag"_s, u"7D7466"_s, true);
    RecordEdits::append(model, &Library::categories, category);
    return category;
}

void changeCategory(AppModel& model, const QUuid& category, const std::function<void(Category&)>& change)
{
    RecordEdits::change(model, &Library::categories, category, change);
}

void removeCategory(AppModel& model, const QUuid& category)
{
    RecordEdits::remove(model, &Library::categories, category);
}

void addRule(AppModel& model, const QString& text, const QUuid& category)
{
    RecordEdits::append(model, &Library::rules, CategoryRule(text, category, QString()));
}

void removeRule(AppModel& model, const QUuid& rule)
{
    RecordEdits::remove(model, &Library::rules, rule);
}

void setSeriesPattern(AppModel& model, const QUuid& series, const QString& pattern)
{
    RecordEdits::change(model, &Library::series, series, [&](NumberSeries& s) { s.pattern = pattern; });
}

void addRate(AppModel& model, const QString& currency)
{
    // Rates are held in millionths: 1'000'000 is 1, and 83.5 would be 83'500'000. The leading ::
    // names the function that takes a Library, not the setRate below.
    OpenBooks::of(model).changeLib([&](Library& library) { ::setRate(library, currency, 1'000'000, Day::today()); });
}

void setRate(AppModel& model, const QString& currency, qint64 micros)
{
    const QList<FXRate>& rates = OpenBooks::of(model).lib().rates;
    const auto found
        = std::find_if(rates.begin(), rates.end(), [&](const FXRate& r) { return r.currency == currency; });
    if (found == rates.end() || found->rateMicros == micros)
        return; // the rate has gone, or reads as the one stored
    // The position goes into the change, not the iterator, which points into the read-only list;
    // the change writes through the Library it is given. The list must stay as it is between the
    // two.
    const qsizetype index = found - rates.begin();
    OpenBooks::of(model).changeLib([index, micros](Library& library) {
        library.rates[index].rateMicros = micros;
        library.rates[index].updated = Day::today();
    });
}

void removeRate(AppModel& model, const QString& currency)
{
    // Drops every entry of the currency, where setRate alters the first one found.
    OpenBooks::of(model).changeLib(
        [&](Library& library) { library.rates.removeIf([&](const FXRate& r) { return r.currency == currency; }); });
}

} // namespace SettingsActions
