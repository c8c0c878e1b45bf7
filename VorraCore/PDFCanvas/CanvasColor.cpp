/*
 * Turns hexadecimal text and grey levels into QColor values, forcing opacity and greyness into 0
 * to 1 on the way. Text goes through hexNumber, which strips the ends and parses strictly; hex
 * puts a fixed colour in place of an absent result, so its caller needs no error path.
 */
#include "CanvasColor.h"

#include "Support/HexDigit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr quint32 kFallback = 0x1F5C4A;

// NaN and both infinities become 0, so an infinite opacity is transparent, not opaque; std::clamp
// alone would let NaN through.
double unit(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// An unsigned 32-bit number in base 16 with an optional "+", or "-" before a zero value.
std::optional<quint32> parseHex(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : text) {
        const int digit = hexDigitValue(c.unicode());
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + quint64(digit);
        // Checked after each digit, so value stays far below 64-bit overflow however long the text
        // is; leading zeros are accepted at any length.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return quint32(value);
}

} // namespace

namespace CanvasColor {

std::optional<quint32> hexNumber(QStringView text)
{
    const auto trimmed = [](QChar c) { return c == u'#' || c == u' '; };
    while (!text.isEmpty() && trimmed(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && trimmed(text.back()))
        text.chop(1);
    return parseHex(text);
}

QColor hex(QStringView text, double alpha)
{
    const quint32 value = hexNumber(text).value_or(kFallback);
    QColor color = QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    color.setAlphaF(float(unit(alpha)));
    return color;
}

QColor gray(double white, double alpha)
{
    const float level = float(unit(white));
    return QColor::fromRgbF(level, level, level, float(unit(alpha)));
}

} // namespace CanvasColor
