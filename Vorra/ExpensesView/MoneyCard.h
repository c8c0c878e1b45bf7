#pragma once

#include "Pieces/Card.h"

class CurrencyPicker;
class ExpenseBinding;
class MoneyField;
class PopUpPicker;
class QuantityField;
class RateField;
class Row;
class ThemedLabel;
struct Expense;
struct Library;

// The editor's card of how the expense was paid: a trip's distance and rate, the currency with its
// exchange rate and the amount in the home currency when it is foreign, and the payment method.
class MoneyCard : public Card {
    Q_OBJECT
public:
    explicit MoneyCard(const ExpenseBinding& binding, QWidget* parent = nullptr);

    void display(const Expense& expense, const Library& library);

private:
    QuantityField* m_distance;
    ThemedLabel* m_distanceUnit;
    MoneyField* m_mileageRate;
    ThemedLabel* m_perUnit;
    CurrencyPicker* m_currency;
    ThemedLabel* m_onePrefix;
    RateField* m_rate;
    ThemedLabel* m_homeCode;
    QWidget* m_rateLine;
    ThemedLabel* m_homeAmount;
    PopUpPicker* m_method;
    Row* m_distanceRow;
    Row* m_rateRow;
    Row* m_homeRow;
};
