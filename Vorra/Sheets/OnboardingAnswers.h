#pragma once

#include "Models/Business.h"

#include <QString>
#include <QStringList>

// The first-run answers and what they write into the business record: the name, and either the
// GST registration and GSTIN of a business in India or the currency and tax name of one elsewhere.
struct OnboardingAnswers {
    QString name;
    bool india = true;
    QString gstin;
    bool registered = true;
    QString currency = QStringLiteral("INR");
    QString taxName = QStringLiteral("VAT");

    // The tax names offered outside India, in order.
    static const QStringList& taxNames();

    // Whether "Start" can act: a name with something besides spaces and tabs.
    bool canStart() const;
    // Writes the answers into the business record; every field the answers do not decide is left
    // as it was. The GSTIN is stored cleaned whether or not it is valid, registered or shown.
    void applyTo(Business& business) const;
};
