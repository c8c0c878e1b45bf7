#pragma once

#include <QList>
#include <QString>
#include <optional>

// A GST state or union territory by its two-digit code.
struct IndianState {
    QString code;
    QString name;
    bool utgst = false; // a union territory that charges UTGST in place of SGST

    const QString& id() const { return code; }
    // "27 · Maharashtra"
    QString label() const;

    // The 37 GST state and territory codes, in code order.
    static const QList<IndianState>& all();
    // The row of a state code; a one-digit code gets a "0" in front. Compared exactly otherwise.
    static std::optional<IndianState> of(const std::optional<QString>& code);

    bool operator==(const IndianState&) const = default;
};
