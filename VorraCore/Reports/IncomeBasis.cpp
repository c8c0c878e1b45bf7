/*
 * Gives each income basis its stored key and its readable title, through switches without a
 * default, so that a compiler can warn of an unhandled case; a value outside the enum yields an
 * empty string.
 */
#include "IncomeBasis.h"

using namespace Qt::Literals::StringLiterals;

template <>
const QList<IncomeBasis>& allCases<IncomeBasis>()
{
    static const QList<IncomeBasis> cases = { IncomeBasis::accrual, IncomeBasis::cash };
    return cases;
}

QString rawValue(IncomeBasis basis)
{
    switch (basis) {
    case IncomeBasis::accrual:
        return u"accrual"_s;
    case IncomeBasis::cash:
        return u"cash"_s;
    }
    return {};
}

QString title(IncomeBasis basis)
{
    switch (basis) {
    case IncomeBasis::accrual:
        return u"By invoice date"_s;
    case IncomeBasis::cash:
        return u"By payment received"_s;
    }
    return {};
}
