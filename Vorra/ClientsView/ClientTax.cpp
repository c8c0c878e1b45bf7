/*
 * Works out what the client editor says about tax from a business and a client, without changing
 * either. The hint comes in two steps: gstinStateHint() finds the state code to offer, and
 * hintTitle() words the offer.
 */
#include "ClientTax.h"

#include "Tax/GSTIN.h"
#include "Tax/IndianState.h"
#include "Tax/PlaceOfSupply.h"
#include "Tax/SupplyType.h"

using namespace Qt::Literals::StringLiterals;

namespace ClientTax {

bool isDomestic(const Business& business, const Client& client)
{
    return business.isIndia() && !client.isForeign();
}

QString supplyNote(const Business& business, const Client& client)
{
    const std::optional<QString> supplier = business.supplierState();
    const std::optional<QString> pos = PlaceOfSupply::defaultPOS(client.taxID, client.stateCode, supplier);
    // The place of supply is worked out first, from the tax ID, the state and the supplier's
    // state, because the supply type depends on it.
    const SupplyType type = PlaceOfSupply::supplyType(business.regime, supplier, pos, client.country, client.sez, true);
    return u"New invoices: "_s + title(type) + u'.';
}

std::optional<QString> gstinStateHint(const Client& client)
{
    const std::optional<QString> code = GSTIN::stateCode(client.taxID);
    // A GSTIN starting with 27 on a client in state 29 gives 27. A client without a state gets no
    // hint, nor does a GSTIN that is not valid, such as one half typed.
    if (!code || !client.stateCode || *client.stateCode == *code || !GSTIN::isValid(client.taxID))
        return std::nullopt;
    return code;
}

QString hintTitle(const QString& stateCode)
{
    const std::optional<IndianState> state = IndianState::of(stateCode);
    return u"GSTIN is from "_s + (state ? state->name : stateCode) + u". Use that state"_s;
}

} // namespace ClientTax
