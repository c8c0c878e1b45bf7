#pragma once

#include <QColor>
#include <QStringView>

#include <optional>

// The colours the canvas draws with: sRGB from hexadecimal text, and greys.
namespace CanvasColor {

// The colour written "#RRGGBB" (or without "#"), with the given opacity. "#" and spaces at either end
// are ignored; bits above the lowest 24 are ignored. Text that is not a hexadecimal number of at
// most 32 bits gives the house green 0x1F5C4A.
QColor hex(QStringView text, double alpha);
// The number of such a colour text ("#" and spaces at either end ignored): an unsigned 32-bit
// hexadecimal number with an optional "+", or "-" before a zero value; absent for anything else.
std::optional<quint32> hexNumber(QStringView text);

// A grey of that whiteness (0 black, 1 white) and opacity.
QColor gray(double white, double alpha);

} // namespace CanvasColor
