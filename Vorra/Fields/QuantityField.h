#pragma once

#include "NumberField.h"

// A quantity (or a distance) in thousandths: always shows the number (0 too); while edited, writes
// text that is one plain number, a unit after it at most («2.5», «1,000», «12.5 km»), leaves the
// number as it is when the box is emptied, and refuses any other text («1.2.3», «3 2,500», «2e3»,
// «-1») as every number field refuses text. Leaving the box tidies it.
class QuantityField : public NumberField {
    Q_OBJECT
public:
    explicit QuantityField(QWidget* parent = nullptr);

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
    Border border() const override;
};
