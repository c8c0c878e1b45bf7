#include "MoneyMath.h"

#include <limits>

namespace MoneyMath {

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

__int128 absolute(__int128 value)
{
    return value < 0 ? -value : value;
}
} // namespace

qint64 saturate(__int128 value)
{
    if (value > kMax)
        return kMax;
    if (value < kMin)
        return kMin;
    return static_cast<qint64>(value);
}

namespace {
// n ÷ d rounded to the nearest integer, halves away from zero, in full (d ≠ 0).
__int128 unsaturatedQuotient(__int128 n, __int128 d)
{
    const bool negative = (n < 0) != (d < 0);
    const __int128 an = absolute(n);
    const __int128 ad = absolute(d);
    __int128 q = an / ad;
    const __int128 r = an % ad;
    // Halves away from zero: round up the magnitude when the remainder is at least half.
    if (r >= ad - r)
        q += 1;
    return negative ? -q : q;
}
} // namespace

qint64 roundedQuotient(__int128 n, __int128 d)
{
    if (d == 0)
        return 0;
    return saturate(unsaturatedQuotient(n, d));
}

qint64 mulDiv(qint64 a, qint64 b, qint64 c)
{
    // |a × b| < 2^126, so the product is exact in 128 bits.
    return roundedQuotient(static_cast<__int128>(a) * b, c);
}

std::optional<qint64> checkedMulDiv(qint64 a, qint64 b, qint64 c)
{
    if (c == 0)
        return std::nullopt;
    const __int128 q = unsaturatedQuotient(static_cast<__int128>(a) * b, c);
    if (q > kMax || q < kMin)
        return std::nullopt;
    return static_cast<qint64>(q);
}

qint64 percent(qint64 amount, qint64 basisPoints)
{
    return mulDiv(amount, basisPoints, 10000);
}

qint64 roundToWhole(qint64 amount, qint64 scale)
{
    if (scale < 2)
        return amount;
    return saturate(static_cast<__int128>(mulDiv(amount, 1, scale)) * scale);
}

qint64 convert(qint64 amount, const Currency& from, const Currency& to, qint64 rateMicros)
{
    if (from.code == to.code)
        return amount;
    // amount × rate ÷ 1,000,000 × to.scale ÷ from.scale, exactly, then one rounding. Both scales are
    // powers of ten, so the fraction reduces to one multiplier or one divisor.
    const __int128 product = static_cast<__int128>(amount) * rateMicros;
    const qint64 shift = to.exponent - from.exponent - 6; // power of ten applied to the product
    if (shift >= 0) {
        __int128 result = product;
        for (qint64 i = 0; i < shift; ++i) {
            if (absolute(result) > static_cast<__int128>(kMax) * 10)
                return saturate(result);
            result *= 10;
        }
        return saturate(result);
    }
    __int128 divisor = 1;
    for (qint64 i = 0; i < -shift && i < 36; ++i)
        divisor *= 10;
    return roundedQuotient(product, divisor);
}

std::optional<qint64> checkedAdd(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    return saturate(static_cast<__int128>(a) + b);
}

qint64 saturatingSub(qint64 a, qint64 b)
{
    return saturate(static_cast<__int128>(a) - b);
}

} // namespace MoneyMath
