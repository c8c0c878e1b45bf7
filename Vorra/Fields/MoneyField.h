#pragma once

#include "NumberField.h"

class ThemedLabel;

// An amount in minor units of a currency, with the currency's symbol in front. Shows the amount
// grouped with all its decimals and without symbol, and nothing (the prompt, «0.00» wherever the
// program makes one) for 0. While edited, a box the person empties or leaves blank writes 0; the
// amount typed or pasted is one number in one grouping with at most the currency's decimals and a
// currency mark or a sign around it («₹ 2,500.50», «Rs.2500», «2,50,000», «2,500 INR»), and any
// other text («12.5.2026», «3 2,500», «2e3», «2500/-», «486.0099» in rupees) is refused as every
// number field refuses text. Unless negatives are allowed, a negative amount («-450», «(450.00)»,
// «450 Dr») is refused too, so nothing is kept with another sign than typed. Return and leaving the
// box tidy the text; another currency redraws it at once without rescaling the number, while the
// same currency set again changes nothing. The large option is the editor's headline look.
class MoneyField : public NumberField {
    Q_OBJECT
public:
    enum class Option { large = 1, allowNegative = 2 };
    Q_DECLARE_FLAGS(Options, Option)

    MoneyField(const QString& currency, const QString& prompt, Options options = {}, QWidget* parent = nullptr);

    // The largest amount a box takes, in minor units of its currency (99,999,999,999.99 with two
    // decimals): more is refused as text that reads as no amount is. Every box is wide enough for
    // it at the smallest size a figure is drawn in.
    static constexpr qint64 largest = 9'999'999'999'999;
    // The narrowest a box without the large option may be: it holds the largest amount whole in
    // that size after the widest symbol of any currency.
    static constexpr int narrowest = 140;
    // The widest figure the box takes in its currency: the largest amount, negative where it
    // takes negative amounts.
    QString widestFigure() const;

    QString currency() const { return m_currency; }
    void setCurrency(const QString& currency);

protected:
    QString display() const override;
    std::optional<qint64> read(const QString& text) const override;
    std::optional<qint64> blankNumber() const override { return 0; }
    bool showsBlank(qint64 number) const override { return number == 0; }
    int decimals() const override;
    bool reformatsOnReturn() const override { return true; }
    Border border() const override;
    QString refusal(const QString& text) const override;
    QString emptyRefusal() const override;
    QString decimalsRefusal() const override;
    QString spoken() const override;

private:
    // An amount such as people type in the currency, with all its decimals: 2,500.50.
    QString example() const;

    QString m_currency;
    bool m_allowNegative;
    ThemedLabel* m_symbol;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MoneyField::Options)
