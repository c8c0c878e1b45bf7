#pragma once

#include "NumberField.h"

// A quantity in thousandths: always shows the number (0 too); while edited, writes what reads as a
// quantity and ignores the rest (empty, unreadable or negative text); leaving the box tidies it.
class QuantityField : public NumberField {
    Q_OBJECT
public:
    explicit QuantityField(QWidget* parent = nullptr);

protected:
    QString display() const override;
    std::optional<qint64> read(const QString& text) const override;
    Border border() const override;
};
