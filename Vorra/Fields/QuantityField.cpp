#include "QuantityField.h"

#include "TextBox.h"

#include "Money/MoneyFormat.h"
#include "Theme/Typo.h"

QuantityField::QuantityField(QWidget* parent)
    : NumberField(6, 26, Theme::Typo::amount(), parent)
{
    lineEdit()->setPlaceholderText(QStringLiteral("1"));
    lineEdit()->setAlignment(Qt::AlignRight);
    reformat();
}

QString QuantityField::display() const
{
    return MoneyFormat::quantity(value());
}

QString QuantityField::widestFigure()
{
    return MoneyFormat::quantity(largest);
}

std::optional<qint64> QuantityField::read(const QString& text) const
{
    const std::optional<qint64> number = MoneyFormat::parseTypedQuantity(text);
    if (number && *number > largest)
        return std::nullopt;
    return number;
}

FieldFrame::Border QuantityField::border() const
{
    if (showsRefusal())
        return { Theme::brick, 1 };
    return isEditing() ? Border { Theme::coin, 1 } : Border { Theme::ruleStrong, 1 };
}
