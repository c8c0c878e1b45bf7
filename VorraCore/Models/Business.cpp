/*
 * Works out what a business's tax number says about it, and copies a party's details for
 * documents. takeGSTIN updates taxID, stateCode and pan together, while supplierState reads the
 * state from taxID again on each call, so a valid GSTIN outweighs a stateCode that differs from
 * it.
 */
#include "Business.h"

#include "Support/UnseenText.h"
#include "Tax/GSTIN.h"

using namespace Qt::Literals::StringLiterals;

std::optional<QString> Business::supplierState() const
{
    // Only a whole, valid GSTIN names the state: a mistyped one must not move the place of supply.
    if (GSTIN::isValid(taxID))
        return GSTIN::stateCode(taxID);
    return stateCode;
}

void Business::takeGSTIN(QStringView typed)
{
    // Cleaned first, so the checks below judge the very text that is stored; it replaces the old
    // number even when it is not valid.
    taxID = GSTIN::clean(typed);
    // Only a whole, valid GSTIN names the state: a half-typed or mistyped one leaves it.
    if (GSTIN::isValid(taxID))
        stateCode = GSTIN::stateCode(taxID);
    // A PAN already stored is kept, even if the new GSTIN holds another.
    if (std::optional<QString> found = GSTIN::pan(taxID); found && pan.isEmpty())
        pan = std::move(*found);
}

QString Business::writtenTaxID(const QString& text) const
{
    if (isIndia()) {
        if (std::optional<QString> gstin = GSTIN::of(text))
            return *gstin;
    }
    // Also reached under the Indian regimes, when no GSTIN is found in the text.
    return UnseenText::withoutUnseen(text);
}

QString Business::displayTaxName() const
{
    return isIndia() ? u"GST"_s : taxName;
}

PartySnapshot::PartySnapshot(const Client& client)
    : name(client.name)
    , address(client.address)
    , taxID(client.taxID)
    , stateCode(client.stateCode)
    , country(client.country)
    , email(client.email)
{
}

PartySnapshot::PartySnapshot(QString partyName, QString partyAddress, QString partyTaxID,
    std::optional<QString> partyStateCode, QString partyCountry, QString partyEmail)
    : name(std::move(partyName))
    , address(std::move(partyAddress))
    , taxID(std::move(partyTaxID))
    , stateCode(std::move(partyStateCode))
    , country(std::move(partyCountry))
    , email(std::move(partyEmail))
{
}

// The state is left absent, not set to an empty text.
PartySnapshot::PartySnapshot(
    QString partyName, QString partyAddress, QString partyTaxID, QString partyCountry, QString partyEmail)
    : PartySnapshot(std::move(partyName), std::move(partyAddress), std::move(partyTaxID), std::nullopt,
        std::move(partyCountry), std::move(partyEmail))
{
}
