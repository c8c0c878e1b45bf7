#pragma once

#include "Currency.h"

#include <optional>

// The one place where money is multiplied and divided: exact 128-bit arithmetic and a single
// rounding at the end, halves away from zero. A result beyond the 64-bit range saturates.
namespace MoneyMath {

// a × b ÷ c, rounded once; c must not be 0 (0 is returned for it).
qint64 mulDiv(qint64 a, qint64 b, qint64 c);
// The same, absent where mulDiv would saturate (or c is 0): for a product that must be kept whole.
std::optional<qint64> checkedMulDiv(qint64 a, qint64 b, qint64 c);
// The amount at a rate in basis points (1800 is 18 %).
qint64 percent(qint64 amount, qint64 basisPoints);
// The nearest multiple of scale, halves away from zero; unchanged when scale is below 2.
qint64 roundToWhole(qint64 amount, qint64 scale);
// An amount in minor units of `from` in minor units of `to`, at the value of one unit of `from`
// in `to`, in millionths. The same code returns the amount unchanged.
qint64 convert(qint64 amount, const Currency& from, const Currency& to, qint64 rateMicros);

// Sums of amounts that come from outside: checkedAdd refuses instead of wrapping, saturatingAdd
// stops at the ends of the range (for totals that are only shown).
std::optional<qint64> checkedAdd(qint64 a, qint64 b);
qint64 saturatingAdd(qint64 a, qint64 b);
qint64 saturatingSub(qint64 a, qint64 b);
qint64 saturate(__int128 value);
// n ÷ d rounded to the nearest integer, halves away from zero (d ≠ 0), saturated to 64 bits.
qint64 roundedQuotient(__int128 n, __int128 d);

} // namespace MoneyMath
