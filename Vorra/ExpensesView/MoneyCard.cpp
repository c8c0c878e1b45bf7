/*
 * Binds the boxes for a trip, the currency and the payment method to one expense. Each edit is
 * handed to the binding as a function that changes the stored expense, and display brings the
 * stored values back and decides which rows are seen: the trip rows by the kind of expense, the
 * rate and home amount by whether the currency differs from the home one. The two trip boxes also
 * depend on each other, as each one's limit reads the other's value. The slots keep a reference to
 * the binding, which has to live as long as the card.
 */
#include "MoneyCard.h"
#include "AppModel/OpenBooks.h"

#include "EditorLayout.h"
#include "ExpenseBinding.h"

#include "Books/DocumentStatus.h"
#include "Books/Expenses.h"
#include "Fields/CurrencyPicker.h"
#include "Fields/MoneyField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/QuantityField.h"
#include "Fields/RateField.h"
#include "Models/Library.h"
#include "Money/MoneyFormat.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"
#include "Views/FlowRow.h"
#include "Views/Row.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

MoneyCard::MoneyCard(const ExpenseBinding& binding, QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_distance(new QuantityField)
    , m_distanceUnit(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2))
    , m_mileageRate(new MoneyField(u"INR"_s, u"0.00"_s))
    , m_perUnit(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2))
    , m_currency(new CurrencyPicker)
    , m_onePrefix(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2))
    , m_rate(new RateField)
    , m_homeCode(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2))
    , m_homeAmount(new ThemedLabel(QString(), Theme::Typo::amountStrong(), Theme::ink))
    , m_method(new PopUpPicker(180))
{
    setObjectName(u"moneyCard"_s);
    m_distance->setFixedWidth(90);
    m_distance->setObjectName(u"distanceField"_s);
    connect(m_distance, &QuantityField::valueEdited, this,
        [&binding](qint64 value) { binding.write([value](Expense& e) { e.distanceMilli = value; }); });
    // A distance or rate that would make the trip's amount too large to be kept is refused in the
    // box that makes it so.
    const QString tooLarge = u"Too large: the trip's amount could not hold it."_s;
    // The limit is asked with the value the rate box holds at that moment, not one fixed here, so
    // the largest distance accepted shrinks as the rate grows.
    m_distance->setLimit([this](qint64 milli) { return mileageFits(milli, m_mileageRate->value()); }, tooLarge);
    // The same test from the other side: the new rate is tried against the distance now in its
    // box.
    m_mileageRate->setLimit([this](qint64 minor) { return mileageFits(m_distance->value(), minor); }, tooLarge);
    m_mileageRate->setFixedWidth(MoneyField::narrowest);
    m_mileageRate->setObjectName(u"mileageRateField"_s);
    connect(m_mileageRate, &MoneyField::valueEdited, this,
        [&binding](qint64 value) { binding.write([value](Expense& e) { e.mileageRateMinor = value; }); });
    m_currency->setObjectName(u"currencyPicker"_s);
    m_currency->setAccessibleName(u"Currency"_s);
    // The currency brings its stored exchange rate, or none.
    connect(m_currency, &CurrencyPicker::codeChosen, this, [&binding](const QString& code) {
        // A currency with no stored rate gets 0, which display takes as a missing rate. Keeping
        // the earlier rate instead would convert the new currency at the old one's value.
        const qint64 rate = OpenBooks::of(binding.model()).lib().rate(code).value_or(0);
        // Both fields change in one write, so the expense is never stored with the new currency
        // beside the old one's rate. The code is captured by reference, so write has to run the
        // function before it returns.
        binding.write([&code, rate](Expense& e) {
            e.currency = code;
            e.rateMicros = rate;
        });
    });
    m_rate->setFixedWidth(RateField::narrowest);
    m_rate->setObjectName(u"exchangeRateField"_s);
    connect(m_rate, &RateField::valueEdited, this,
        [&binding](qint64 value) { binding.write([value](Expense& e) { e.rateMicros = value; }); });
    m_homeAmount->setObjectName(u"homeAmount"_s);
    m_method->setObjectName(u"methodPicker"_s);
    // The items follow the order of allCases, and the slot below turns an index back into a method
    // through the same list. Sorting the items or adding one in between would make it store the
    // wrong method.
    for (PaymentMethod method : allCases<PaymentMethod>())
        m_method->addTagged(title(method), rawValue(method));
    // QComboBox emits activated only for a choice by the user, so selecting the stored method in
    // display writes nothing back.
    connect(m_method, &QComboBox::activated, this, [this, &binding](int index) {
        // An index outside the list, such as -1, falls back to the method "other".
        const PaymentMethod method = allCases<PaymentMethod>().value(index, PaymentMethod::other);
        binding.write([method](Expense& e) { e.method = method; });
    });

    m_distanceRow = new Row(u"Distance"_s, kEditorLabelWidth, sideBySide(6, { m_distance, m_distanceUnit }));
    m_rateRow = new Row(u"Rate"_s, kEditorLabelWidth, sideBySide(6, { m_mileageRate, m_perUnit }));
    m_homeRow = new Row(QString(), kEditorLabelWidth, m_homeAmount);
    m_distanceRow->setObjectName(u"distanceRow"_s);
    m_rateRow->setObjectName(u"mileageRateRow"_s);
    m_homeRow->setObjectName(u"homeRow"_s);
    QVBoxLayout* column = contentLayout();
    column->setSpacing(10);
    column->addWidget(m_distanceRow);
    column->addWidget(m_rateRow);
    // The rate goes under the currency when the card is too narrow for both on one line.
    auto* currencyLine = new QWidget;
    auto* flow = new FlowRow(10, 6, currencyLine);
    flow->addWidget(m_currency);
    // The group is kept in a member so that display can hide it as a whole when no conversion is
    // needed.
    m_rateLine = sideBySide(10, { m_onePrefix, m_rate, m_homeCode });
    flow->addWidget(m_rateLine);
    column->addWidget(new Row(u"Currency"_s, kEditorLabelWidth, currencyLine));
    column->addWidget(m_homeRow);
    column->addWidget(new Row(u"Paid with"_s, kEditorLabelWidth, m_method));
}

void MoneyCard::display(const Expense& expense, const Library& library)
{
    const bool trip = expense.kind == ExpenseKind::mileage;
    const QString& home = library.business.homeCurrency;
    const QString& unit = library.business.distanceUnit;
    m_distanceRow->setVisible(trip);
    m_rateRow->setVisible(trip);
    // For an expense that is no trip the hidden boxes are left alone and keep the values of the
    // last trip shown.
    if (trip) {
        m_distance->setUnit(unit);
        m_distance->setValue(expense.distanceMilli);
        m_distanceUnit->setTextIfChanged(unit);
        // The mileage rate is money in the expense's own currency, not in the home currency.
        m_mileageRate->setCurrency(expense.currency);
        m_mileageRate->setValue(expense.mileageRateMinor);
        m_perUnit->setTextIfChanged(u"per "_s + unit);
    }
    m_currency->setCode(expense.currency);
    const bool foreign = expense.currency != home; // exactly, letter case included
    m_rateLine->setVisible(foreign);
    m_onePrefix->setVisible(foreign);
    m_rate->setVisible(foreign);
    m_homeCode->setVisible(foreign);
    m_homeRow->setVisible(foreign);
    // None of these texts is seen for an expense in the home currency, so they are brought up to
    // date only for a foreign one.
    if (foreign) {
        m_onePrefix->setTextIfChanged(u"1 "_s + expense.currency + u" ="_s);
        m_rate->setHomeCurrency(home);
        m_rate->setValue(expense.rateMicros);
        m_homeCode->setTextIfChanged(home);
        m_homeRow->setLabel(u"In "_s + home);
        // Choosing a currency without a stored rate writes 0, so the next display takes the other
        // branch and asks for the rate in place of an amount.
        if (expense.rateMicros > 0) {
            // One label serves for the amount and for the request, so each branch sets both font
            // and colour; otherwise the look of the last expense shown would carry over.
            m_homeAmount->setFont(Theme::Typo::amountStrong());
            m_homeAmount->setColorName(Theme::ink);
            m_homeAmount->setTextIfChanged(MoneyFormat::string(::homeAmount(library, expense), Currency::of(home)));
        } else {
            m_homeAmount->setFont(Theme::Typo::small());
            m_homeAmount->setColorName(Theme::brick);
            m_homeAmount->setTextIfChanged(u"Add the exchange rate to include this in reports."_s);
        }
    }
    // The method is found by its raw value, the tag given to each item in the constructor.
    m_method->selectTag(rawValue(expense.method));
}
