#pragma once

#include <QtGlobal>

namespace MoneyFormat {

// The magnitude of any 64-bit value, the most negative included.
constexpr quint64 magnitude(qint64 value)
{
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

} // namespace MoneyFormat
