#pragma once

#include <QWidget>

class AppModel;
class RateField;
class ThemedLabel;
class VorraButton;
struct FXRate;

// One stored exchange rate in the rates sheet: "1 USD =", the rate, the home currency, the day it
// was set and a button that removes it (by a key, only once the person says so). A typed rate that
// reads as a positive number is written at once, with today as its day when it differs from the
// stored one.
class RateRow : public QWidget {
    Q_OBJECT
public:
    RateRow(AppModel& model, const FXRate& rate, QWidget* parent = nullptr);

    const QString& currency() const { return m_currency; }
    RateField* rateField() const { return m_field; }
    VorraButton* removeButton() const { return m_remove; }
    // Shows the rate as the books now hold it, with the home currency's code.
    void display(const FXRate& rate, const QString& homeCurrency);

private:
    void write(qint64 micros);
    void remove();

    AppModel& m_model;
    QString m_currency;
    RateField* m_field;
    ThemedLabel* m_home;
    ThemedLabel* m_updated;
    VorraButton* m_remove;
};
