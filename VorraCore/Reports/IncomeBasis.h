#pragma once

#include "Support/EnumCases.h"

// When income counts: when it is invoiced, or when it is received. Stored as its case name.
enum class IncomeBasis { accrual, cash };

template <>
const QList<IncomeBasis>& allCases<IncomeBasis>();
QString rawValue(IncomeBasis basis);
// "By invoice date" or "By payment received".
QString title(IncomeBasis basis);
