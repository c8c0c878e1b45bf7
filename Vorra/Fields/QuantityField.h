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

protected:
    QString display() const override;
    std::optional<qint64> read(const QString& text) const override;
    Border border() const override;
    QString refusal(const QString& text) const override;
};
