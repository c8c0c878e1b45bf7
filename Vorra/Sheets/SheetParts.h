#pragma once

#include "Theme/Theme.h"

#include <QString>
#include <initializer_list>

class MoneyField;
class QVBoxLayout;
class QWidget;
class ThemedLabel;

// Small pieces several sheets are built from.
namespace SheetParts {

// A column of items `spacing` apart, aligned to the leading edge, for one item of the frame.
QVBoxLayout* column(int spacing);
// A line of text in the small type that wraps within the sheet (notes, refusals, help).
ThemedLabel* smallText(const QString& text, Theme::ColorName color);
// An amount typed on a sheet: 160 pixels wide, the prompt "0.00", no negative amounts; in rupees
// until the sheet gives it its record's currency.
MoneyField* amountField(const QString& name);
// An amount with its currency's symbol and decimals, in that currency (never converted).
QString money(qint64 amount, const QString& currencyCode);

} // namespace SheetParts
