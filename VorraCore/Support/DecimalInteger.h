#pragma once

#include <QStringView>
#include <optional>

// An optional "+" or "-" and ASCII digits only, within 64 bits; digits of other scripts are not read.
std::optional<qint64> decimalInteger(QStringView text);
