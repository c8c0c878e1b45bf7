/*
 * Builds the small shared pieces of a sheet. The column, the label and the amount field are made
 * here without a parent, for the caller to put into its own layout; an amount to be shown is only
 * turned into text.
 */
#include "SheetParts.h"

#include "Fields/MoneyField.h"
#include "Money/Currency.h"
#include "Money/MoneyFormat.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace SheetParts {

QVBoxLayout* column(int spacing)
{
    auto* layout = new QVBoxLayout;
    // Zero margins, even when the column is set directly on a widget, where the style would
    // otherwise add its own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

ThemedLabel* smallText(const QString& text, Theme::ColorName color)
{
    auto* label = new ThemedLabel(text, Theme::Typo::small(), color);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

MoneyField* amountField(const QString& name)
{
    auto* field = new MoneyField(QStringLiteral("INR"), QStringLiteral("0.00"));
    field->setObjectName(name);
    field->setFixedWidth(160);
    return field;
}

QString money(qint64 amount, const QString& currencyCode)
{
    return MoneyFormat::string(amount, Currency::of(currencyCode));
}

} // namespace SheetParts
