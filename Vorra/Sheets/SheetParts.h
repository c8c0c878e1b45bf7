#pragma once

#include "Theme/Theme.h"

#include <QString>
#include <initializer_list>

class QVBoxLayout;
class QWidget;
class ThemedLabel;

// Small pieces several sheets are built from.
namespace SheetParts {

// Widgets side by side, `spacing` apart and kept at the leading edge.
QWidget* inlineRow(std::initializer_list<QWidget*> widgets, int spacing = 8);
// A column of items `spacing` apart, aligned to the leading edge, for one item of the frame.
QVBoxLayout* column(int spacing);
// A line of text in the small type that wraps within the sheet (notes, refusals, help).
ThemedLabel* smallText(const QString& text, Theme::ColorName color);
// A full-width hairline, 1 pixel high, in the rule colour.
QWidget* rule();
// An amount with its currency's symbol and decimals, in that currency (never converted).
QString money(qint64 amount, const QString& currencyCode);
// Text without the white space at either end that a name may not start or end with: the Unicode
// space separators and the tab. Line breaks stay.
QString trimmedSpaces(const QString& text);

} // namespace SheetParts
