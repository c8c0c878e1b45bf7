#pragma once

#include "Client.h"
#include "Enumerations.h"
#include "Money/Currency.h"
#include "Tax/TaxRegime.h"

#include <QString>
#include <optional>

// The bank account clients pay into, printed on documents.
struct BankDetails {
    QString accountName;
    QString accountNumber;
    QString bankName;
    QString ifsc;
    QString swift;
    QString iban;

    // No account number and no IBAN; the other fields play no part.
    bool isEmpty() const { return accountNumber.isEmpty() && iban.isEmpty(); }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const BankDetails&) const;
};

// The one business whose books the library keeps: its profile and its settings.
struct Business {
    QString name;
    QString address;
    std::optional<QString> stateCode; // two-digit GST state code
    QString country = QStringLiteral("IN");
    QString email;
    QString phone;
    QString website;
    TaxRegime regime = TaxRegime::gstIndia;
    QString taxID; // GSTIN under the Indian regimes, else the VAT or other tax number
    QString taxName = QStringLiteral("GST"); // outside the Indian regimes
    QString taxIDLabel = QStringLiteral("GSTIN");
    QString pan;
    QString lutReference;
    QString homeCurrency = QStringLiteral("INR");
    qint64 fyStartMonth = 4;
    qint64 defaultTaxBP = 1800;
    qint64 defaultDueDays = 15;
    BankDetails bank;
    QString upiID;
    bool showUPIQR = true;
    std::optional<QString> logoFile; // the logo's path relative to the library folder, in "Assets"
    QString signatory = QStringLiteral("Authorised signatory");
    QString terms;
    QString footer = QStringLiteral("Thank you for your business.");
    bool roundTotals = true;
    QString accentHex = QStringLiteral("1E4A66");
    DateOrder receiptDateOrder = DateOrder::dmy;
    qint64 mileageRateMinor = 1000; // minor units of the home currency per distance unit
    QString distanceUnit = QStringLiteral("km");

    bool isIndia() const { return ::isIndia(regime); }
    // The state the business supplies from: the one its GSTIN names when that is valid, else the
    // stored state code.
    std::optional<QString> supplierState() const;
    // Takes a GSTIN as typed: stored cleaned, its letters and digits alone (so never a character no
    // one sees); when that is a valid GSTIN, with the state it names; when no PAN is stored yet and
    // it has 15 characters, the PAN inside it.
    void takeGSTIN(QStringView typed);
    // A tax ID (the business's own, a client's or a vendor's) as documents and exports write it:
    // under the Indian regimes a valid GSTIN as its 15 characters, however it was typed; any other
    // text as it stands, without the characters no one sees (empty when that is all it holds).
    QString writtenTaxID(const QString& text) const;
    // "GST" under the Indian regimes, else the tax name as stored.
    QString displayTaxName() const;
    // The home currency, unknown codes included.
    Currency currency() const { return Currency::of(homeCurrency); }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const Business&) const;
};

// A frozen copy of one party's details, kept inside an issued document.
struct PartySnapshot {
    QString name;
    QString address;
    QString taxID;
    std::optional<QString> stateCode;
    QString country;
    QString email;

    PartySnapshot() = default;
    // The buyer's snapshot of a client, copied as it is.
    explicit PartySnapshot(const Client& client);
    PartySnapshot(QString partyName, QString partyAddress, QString partyTaxID, std::optional<QString> partyStateCode,
        QString partyCountry, QString partyEmail);
    // A snapshot without a state.
    PartySnapshot(
        QString partyName, QString partyAddress, QString partyTaxID, QString partyCountry, QString partyEmail);

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const PartySnapshot&) const;
};

size_t qHash(const BankDetails& bank, size_t seed = 0) noexcept;
size_t qHash(const Business& business, size_t seed = 0) noexcept;
size_t qHash(const PartySnapshot& snapshot, size_t seed = 0) noexcept;
