#include "QuantityField.h"

#include "TextBox.h"

#include "Money/MoneyFormat.h"
#include "Theme/Typo.h"

#include <algorithm>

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
    // A number followed by what is no part of a number and is not the unit (the «hr» of «5 hr»
    // where the unit is «hrs», the unit only begun, whatever signs it is written in): the unit is
    // what is wrong. What follows begins after a blank or where a sign no number is written with
    // follows the number's own; the number is the longest that stands before it.
    const auto ofANumber
        = [](QChar c) { return c.isDigit() || c.isSpace() || c == u'.' || c == u',' || c == u'-' || c == u'+'; };
    const QString unit = m_unit.trimmed();
    const QString typed = text.trimmed();
    for (qsizetype word = typed.size() - 1; !unit.isEmpty() && word > 0; --word) {
        const bool begins = typed[word - 1].isSpace() || (!ofANumber(typed[word]) && ofANumber(typed[word - 1]));
        const QString number = typed.first(word).trimmed();
        const bool noNumber = !std::all_of(typed.begin() + word, typed.end(), ofANumber);
        if (begins && noNumber && !typed[word].isSpace() && accepted(number))
            return u"Not a number of "_s + unit + u": type "_s + number + u" or "_s + number + u' ' + unit + u'.';
    }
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
