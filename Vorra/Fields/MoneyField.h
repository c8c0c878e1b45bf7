#pragma once

#include "NumberField.h"

class ThemedLabel;

// An amount in minor units of a currency, with the currency's symbol in front. Shows the amount
// grouped with all its decimals and without symbol, and nothing (the prompt) for 0. While edited,
// empty or blank text writes 0; the amount typed or pasted is one number in one grouping with at
// most a currency mark or a sign around it («₹ 2,500.50», «Rs.2500», «2,50,000», «2,500 INR»), and
// any other text («12.5.2026», «3 2,500», «2e3», «2500/-») is refused as every number field refuses
// text. Unless negatives are allowed, a negative amount («-450», «(450.00)», «450 Dr») is refused
// too, so nothing is kept with another sign than typed. Return and leaving the box tidy the text;
// another currency redraws it at once without rescaling the number, while the same currency set
// again changes nothing. The large option is the editor's headline look.
class MoneyField : public NumberField {
    Q_OBJECT
public:
    enum class Option { large = 1, allowNegative = 2 };
    Q_DECLARE_FLAGS(Options, Option)

    MoneyField(const QString& currency, const QString& prompt, Options options = {}, QWidget* parent = nullptr);

    QString currency() const { return m_currency; }
    void setCurrency(const QString& currency);

protected:
    QString display() const override;
    std::optional<qint64> read(const QString& text) const override;
    bool reformatsOnReturn() const override { return true; }
    Border border() const override;
    void valueChanged() override;
    QString refusal(const QString& text) const override;
    QString spoken() const override;

private:
    QString m_currency;
    bool m_allowNegative;
    ThemedLabel* m_symbol;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MoneyField::Options)
