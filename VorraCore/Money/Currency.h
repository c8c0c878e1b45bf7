#pragma once

#include <QList>
#include <QString>

// One currency: its code, the decimals of its minor unit, its symbol and name, and the locale its
// amounts are formatted from. Records store only the code and look the rest up with Currency::of.
struct Currency {
    QString code;
    qint64 exponent = 2;
    QString symbol;
    QString name;
    QString localeID;

    // Minor units in one whole unit: 10 raised to the exponent.
    qint64 scale() const;
    const QString& id() const { return code; }

    // The eighteen known currencies, in the order of every currency picker.
    static const QList<Currency>& all();
    // The currency of a code, looked up upper-cased; an unknown code gets two decimals and its
    // upper-cased text as code, symbol and name.
    static Currency of(const QString& code);
    static const Currency& inr();

    bool operator==(const Currency&) const = default;
};
