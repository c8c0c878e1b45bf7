#pragma once

#include "NumberField.h"

// An exchange rate in millionths (the value of one foreign unit in the home currency). Shows
// nothing for a rate that is not above 0, with a brick outline; while edited, writes only positive
// rates. The text stays exactly as typed until the rate changes from outside.
class RateField : public NumberField {
    Q_OBJECT
public:
    explicit RateField(QWidget* parent = nullptr);

protected:
    QString display() const override;
    std::optional<qint64> read(const QString& text) const override;
    bool reformatsOnLeaving() const override { return false; }
    Border border() const override;
    void valueChanged() override { update(); }
};
