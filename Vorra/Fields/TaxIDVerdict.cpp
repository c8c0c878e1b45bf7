/*
 * Turns a text into what the tax ID field shows: nothing, a problem, or the state of a number that
 * passes. It keeps no state, so the same text and check give the same verdict.
 */
#include "TaxIDVerdict.h"

#include "Tax/GSTIN.h"
#include "Tax/IndianState.h"

using namespace Qt::Literals::StringLiterals;

TaxIDVerdict taxIDVerdict(const QString& text, bool india)
{
    const QString cleaned = GSTIN::clean(text);
    if (!india || cleaned.isEmpty())
        return {};
    const std::optional<GSTIN::Problem> problem = GSTIN::validate(cleaned);
    if (problem) {
        TaxIDVerdict verdict;
        // A text of 14 characters with only its length wrong returns with no outline and no words;
        // one of 16 gets both.
        verdict.invalid = cleaned.size() >= 15;
        // Still typing: no word about the length before the 15th character.
        if (cleaned.size() <= 14 && *problem == GSTIN::Problem::length)
            return verdict;
        verdict.line = TaxIDVerdict::Line::problem;
        verdict.text = GSTIN::problemText(*problem);
        return verdict;
    }
    const std::optional<IndianState> state = IndianState::of(GSTIN::stateCode(cleaned));
    // A number that passes but whose state code is not known gets no seal and no complaint.
    if (!state)
        return {};
    return { false, TaxIDVerdict::Line::valid, u"Valid · "_s + state->name };
}
