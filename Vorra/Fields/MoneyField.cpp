/*
 * Turns a currency's minor units into the text of an entry box and back, on top of the edit
 * handling in NumberField. The base passes typed text to read() and writes the number it gives;
 * display() supplies the text when the base redraws. When read() gives nothing, the base asks the
 * refusal methods for a reason. Both directions look up m_currency afresh, so a change of currency
 * takes effect at the next redraw or reading.
 */
#include "MoneyField.h"

#include "Accessibility/Accessible.h"
#include "Money/Currency.h"
#include "Money/Magnitude.h"
#include "Money/MoneyFormat.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"

#include "TextBox.h"

#include <QHBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QFont& largeFigures()
{
    static const QFont f = Theme::font(24, QFont::DemiBold, Theme::Design::serif);
    return f;
}

const QFont& largeSymbol()
{
    static const QFont f = Theme::font(20, QFont::DemiBold, Theme::Design::serif);
    return f;
}

} // namespace

MoneyField::MoneyField(const QString& currency, const QString& prompt, Options options, QWidget* parent)
    : NumberField(8, options.testFlag(Option::large) ? 38 : 26,
        options.testFlag(Option::large) ? largeFigures() : Theme::Typo::amount(), parent)
    , m_currency(currency)
    , m_allowNegative(options.testFlag(Option::allowNegative))
    , m_symbol(new ThemedLabel(Currency::of(currency).symbol,
          options.testFlag(Option::large) ? largeSymbol() : Theme::Typo::body(), Theme::ink3))
{
    row()->insertWidget(0, m_symbol);
    lineEdit()->setPlaceholderText(prompt);
    lineEdit()->setAlignment(options.testFlag(Option::large) ? Qt::AlignLeft : Qt::AlignRight);
    // Called here and not in the base constructor, where display() is still pure virtual.
    reformat();
}

void MoneyField::setCurrency(const QString& currency)
{
    // The same currency again (a screen's refresh) leaves the text as typed.
    if (currency == m_currency)
        return;
    m_currency = currency;
    m_symbol->setTextIfChanged(Currency::of(currency).symbol);
    // The number stays and only its reading changes: 250050 shows as 2,500.50 with two decimals,
    // as 250,050 with none.
    reformat();
}

QString MoneyField::display() const
{
    if (value() == 0)
        return {};
    return MoneyFormat::string(value(), Currency::of(m_currency), { .symbol = false });
}

QString MoneyField::widestFigure() const
{
    return MoneyFormat::string(m_allowNegative ? -largest : largest, Currency::of(m_currency), { .symbol = false });
}

std::optional<qint64> MoneyField::read(const QString& text) const
{
    // NumberField::reading() answers blank text through blankNumber() first; both must give the
    // same 0.
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<qint64> number = MoneyFormat::parseTyped(text, Currency::of(m_currency));
    if (number && *number < 0 && !m_allowNegative)
        return std::nullopt;
    // Compared by magnitude, so the limit holds for negative amounts too.
    if (number && MoneyFormat::magnitude(*number) > quint64(largest))
        return std::nullopt;
    return number;
}

FieldFrame::Border MoneyField::border() const
{
    // Tested first, since a refused box is usually still being edited and would otherwise get the
    // editing colour.
    if (showsRefusal())
        return { Theme::brick, 1.4 };
    return isEditing() ? Border { Theme::coin, 1.4 } : Border { Theme::ruleStrong, 1 };
}

QString MoneyField::spoken() const
{
    // The amount in full, with its currency's symbol.
    return MoneyFormat::string(value(), Currency::of(m_currency));
}

int MoneyField::decimals() const
{
    // A negative exponent counts as no decimals, as the base cuts text at this count.
    return int(std::max<qint64>(0, Currency::of(m_currency).exponent));
}

QString MoneyField::example() const
{
    qint64 amount = 2500;
    // With two decimals 2500 becomes 25005, then 250050, shown as 2,500.50.
    for (int i = 0; i < decimals(); ++i)
        amount = amount * 10 + (i == 0 ? 5 : 0);
    return MoneyFormat::string(amount, Currency::of(m_currency), { .symbol = false });
}

QString MoneyField::refusal(const QString& text) const
{
    // Parsed again because read() gives the same nothing for a negative amount as for unreadable
    // text.
    const std::optional<qint64> number = MoneyFormat::parseTyped(text, Currency::of(m_currency));
    if (number && *number < 0 && !m_allowNegative)
        return QStringLiteral("An amount here is never negative.");
    return u"Not an amount: type one such as "_s + example() + u'.';
}

QString MoneyField::emptyRefusal() const
{
    return u"No amount: type one such as "_s + example() + u'.';
}

QString MoneyField::decimalsRefusal() const
{
    // The shared sentence would read "type none at most" here.
    if (decimals() == 0)
        return u"No decimals here: type an amount such as "_s + example() + u'.';
    return tooManyDecimals(decimals(), example());
}
