#include "TaxIDVerdict.h"

#include "Tax/GSTIN.h"
#include "Tax/IndianState.h"

using namespace Qt::Literals::StringLiterals;

TaxIDVerdict taxIDVerdict(const QString& text, bool india)
{
    const QString cleaned = GSTIN::clean(text);
    if (!india || cleaned.isEmpty())
        return {};
    // The text as it stands is checked, not the cleaned one: a character no one sees, which the
    // cleaning drops, makes the text no GSTIN, as it does for everything else that reads it.
    const std::optional<GSTIN::Problem> problem = GSTIN::validate(text);
    if (problem) {
        TaxIDVerdict verdict;
        const bool unseen = *problem == GSTIN::Problem::unseenCharacter;
        verdict.invalid = unseen || cleaned.size() >= 15;
        // Still typing: no word about the length before the 15th character.
        if (cleaned.size() <= 14 && *problem == GSTIN::Problem::length)
            return verdict;
        verdict.line = TaxIDVerdict::Line::problem;
        verdict.text = GSTIN::problemText(*problem);
        return verdict;
    }
    const std::optional<IndianState> state = IndianState::of(GSTIN::stateCode(cleaned));
    if (!state)
        return {};
    return { false, TaxIDVerdict::Line::valid, u"Valid · "_s + state->name };
}
