/*
 * Turns typed text into a rate in millionths and back, so that 83.5 is held as 83500000. read()
 * parses the text with the home currency and applies the cap. holdsRate() asks about the text now
 * in the box, which decides both the outline and whether leaving the box rewrites it.
 */
#include "RateField.h"

#include "TextBox.h"

#include "Money/Currency.h"
#include "Money/MoneyFormat.h"
#include "Theme/Typo.h"

RateField::RateField(QWidget* parent)
    : NumberField(6, 26, Theme::Typo::amount(), parent)
{
    lineEdit()->setPlaceholderText(QStringLiteral("rate"));
    lineEdit()->setAlignment(Qt::AlignRight);
    setAccessibleName(QStringLiteral("Exchange rate"));
    lineEdit()->setAccessibleName(QStringLiteral("Exchange rate"));
    reformat();
}

QString RateField::display() const
{
    return value() > 0 ? MoneyFormat::fxRate(value()) : QString();
}

void RateField::setHomeCurrency(const QString& code)
{
    if (code == m_home)
        return;
    m_home = code;
    update();
}

QString RateField::widestFigure()
{
    return MoneyFormat::fxRate(largest);
}

std::optional<qint64> RateField::read(const QString& text) const
{
    const std::optional<qint64> rate = MoneyFormat::parseTypedFXRate(text, Currency::of(m_home));
    // Text above the cap reads as no rate rather than being cut down to it: 1000000 is one
    // millionth too much.
    if (rate && *rate > largest)
        return std::nullopt;
    return rate;
}

QString RateField::refusal(const QString&) const
{
    return QStringLiteral("Not a rate: type one such as 83.25.");
}

QString RateField::emptyRefusal() const
{
    return QStringLiteral("No rate: type one such as 83.25.");
}

QString RateField::decimalsRefusal() const
{
    return tooManyDecimals(decimals(), QStringLiteral("83.123456"));
}

bool RateField::holdsRate() const
{
    return accepted(lineEdit()->text()).has_value();
}

bool RateField::reformatsOnLeaving() const
{
    return !holdsRate();
}

FieldFrame::Border RateField::border() const
{
    // A value above 0 is not enough, as the box can hold refused text while the earlier rate is
    // still in use.
    if (value() <= 0 || !holdsRate())
        return { Theme::brick, 1 };
    return isEditing() ? Border { Theme::coin, 1 } : Border { Theme::ruleStrong, 1 };
}
