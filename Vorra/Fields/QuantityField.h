#pragma once

#include "NumberField.h"

// A quantity (or a distance) in thousandths: always shows the number (0 too); while edited, writes
// text that is one plain number with at most three decimals and the unit it is counted in after it
// («2.5», «1,000», «12.5 km» for a distance in km), and refuses any other text («1.2.3», «3 2,500»,
// «2e3», «-1», «1.2345», and what follows a number that is no part of one and not the unit: «5k»,
// «12 lakh», «2,500 INR», «5 hr» where the unit is «hrs», «5 ₹ 2,500.5» where it is «₹ 2,500.50»,
// whose reason names the unit) as every number field refuses text. An emptied box
// stands for no quantity: it keeps the number it had, and no press acts past it. Leaving the box
// tidies it.
class QuantityField : public NumberField {
    Q_OBJECT
public:
    explicit QuantityField(QWidget* parent = nullptr);

    // The unit the quantity is counted in (a line's «hrs», the trip's «km»), which may follow the
    // number typed; none by default.
    void setUnit(const QString& unit) { m_unit = unit; }
    QString unit() const { return m_unit; }
    // The largest quantity a box takes, in thousandths (9999999.999): more is refused as text that
    // reads as no quantity is. Every box is wide enough for it at the smallest size a figure is
    // drawn in.
    static constexpr qint64 largest = 9'999'999'999;
    // The narrowest a box may be, which holds the largest quantity whole in that size.
    static constexpr int narrowest = 80;
    // The widest figure the box takes: the largest quantity.
    static QString widestFigure();

protected:
    QString display() const override;
    std::optional<qint64> read(const QString& text) const override;
    bool showsBlank(qint64) const override { return false; }
    int decimals() const override { return 3; }
    Border border() const override;
    QString refusal(const QString& text) const override;
    QString emptyRefusal() const override;
    QString decimalsRefusal() const override;
    // Also a unit begun after the number («12.5 k» of «12.5 km»).
    bool stillBeingTyped(const QString& text) const override;

private:
    QString m_unit;
};
