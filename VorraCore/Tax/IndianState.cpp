/*
 * Holds the fixed table of GST states and territories and looks rows up by code. The table is
 * built on the first call and shared by every later one, so references to its rows stay good while
 * the program runs.
 */
#include "IndianState.h"

using namespace Qt::Literals::StringLiterals;

QString IndianState::label() const
{
    return code + u" \u00B7 "_s + name;
}

const QList<IndianState>& IndianState::all()
{
    // Codes have gaps (no 25 or 28, and 97 follows 38), so a row's position says nothing about its
    // code. The flag isn't true for every union territory: Delhi, Puducherry and Jammu and Kashmir
    // have legislatures and charge SGST.
    static const QList<IndianState> table = {
        { u"01"_s, u"Jammu and Kashmir"_s, false },
        { u"02"_s, u"Himachal Pradesh"_s, false },
        { u"03"_s, u"Punjab"_s, false },
        { u"04"_s, u"Chandigarh"_s, true },
        { u"05"_s, u"Uttarakhand"_s, false },
        { u"06"_s, u"Haryana"_s, false },
        { u"07"_s, u"Delhi"_s, false },
        { u"08"_s, u"Rajasthan"_s, false },
        { u"09"_s, u"Uttar Pradesh"_s, false },
        { u"10"_s, u"Bihar"_s, false },
        { u"11"_s, u"Sikkim"_s, false },
        { u"12"_s, u"Arunachal Pradesh"_s, false },
        { u"13"_s, u"Nagaland"_s, false },
        { u"14"_s, u"Manipur"_s, false },
        { u"15"_s, u"Mizoram"_s, false },
        { u"16"_s, u"Tripura"_s, false },
        { u"17"_s, u"Meghalaya"_s, false },
        { u"18"_s, u"Assam"_s, false },
        { u"19"_s, u"West Bengal"_s, false },
        { u"20"_s, u"Jharkhand"_s, false },
        { u"21"_s, u"Odisha"_s, false },
        { u"22"_s, u"Chhattisgarh"_s, false },
        { u"23"_s, u"Madhya Pradesh"_s, false },
        { u"24"_s, u"Gujarat"_s, false },
        { u"26"_s, u"Dadra and Nagar Haveli and Daman and Diu"_s, true },
        { u"27"_s, u"Maharashtra"_s, false },
        { u"29"_s, u"Karnataka"_s, false },
        { u"30"_s, u"Goa"_s, false },
        { u"31"_s, u"Lakshadweep"_s, true },
        { u"32"_s, u"Kerala"_s, false },
        { u"33"_s, u"Tamil Nadu"_s, false },
        { u"34"_s, u"Puducherry"_s, false },
        { u"35"_s, u"Andaman and Nicobar Islands"_s, true },
        { u"36"_s, u"Telangana"_s, false },
        { u"37"_s, u"Andhra Pradesh"_s, false },
        { u"38"_s, u"Ladakh"_s, true },
        { u"97"_s, u"Other Territory"_s, true },
    };
    return table;
}

std::optional<IndianState> IndianState::of(const std::optional<QString>& code)
{
    if (!code)
        return std::nullopt;
    // «7» becomes «07», as when a number lost its leading zero. An empty code or «007» stays as it
    // is and matches no row.
    const QString wanted = code->size() == 1 ? u'0' + *code : *code;
    for (const IndianState& state : all()) {
        if (state.code == wanted)
            return state;
    }
    return std::nullopt;
}
