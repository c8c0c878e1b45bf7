#include "QuantityField.h"

#include "TextBox.h"

#include "Money/MoneyFormat.h"
#include "Theme/Typo.h"

using namespace Qt::Literals::StringLiterals;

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
    const std::optional<qint64> number = MoneyFormat::parseTypedQuantity(text, m_unit);
    if (number && *number > largest)
        return std::nullopt;
    return number;
}

QString QuantityField::refusal(const QString& text) const
{
    // A number followed by a word that is not the unit (the «hr» of «5 hr» where the unit is «hrs»):
    // the unit is what is wrong.
    const QString unit = m_unit.trimmed();
    const QString typed = text.trimmed();
    qsizetype word = typed.size();
    while (word > 0 && typed[word - 1].isLetter())
        --word;
    const QString number = typed.first(word).trimmed();
    if (!unit.isEmpty() && word < typed.size() && accepted(number))
        return u"Not a number of "_s + unit + u": type "_s + number + u" or "_s + number + u' ' + unit + u'.';
    return QStringLiteral("Not a number: type one such as 2 or 1.5.");
}

QString QuantityField::emptyRefusal() const
{
    return QStringLiteral("No number: type one such as 2 or 1.5.");
}

QString QuantityField::decimalsRefusal() const
{
    return tooManyDecimals(decimals(), u"1.125"_s);
}

FieldFrame::Border QuantityField::border() const
{
    if (showsRefusal())
        return { Theme::brick, 1 };
    return isEditing() ? Border { Theme::coin, 1 } : Border { Theme::ruleStrong, 1 };
}

bool QuantityField::stillBeingTyped(const QString& text) const
{
    if (NumberField::stillBeingTyped(text))
        return true;
    const QString unit = m_unit.trimmed();
    for (qsizetype begun = 1; begun < unit.size(); ++begun) {
        if (text.endsWith(QStringView(unit).first(begun), Qt::CaseInsensitive) && accepted(text + unit.mid(begun)))
            return true;
    }
    return false;
}
