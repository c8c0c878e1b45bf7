#pragma once

#include "NumberField.h"

// An exchange rate in millionths (the value of one foreign unit in the home currency). Shows
// nothing for a rate that is not above 0; while edited, writes only positive rates. A rate as typed
// stays as typed (83.50 is not tidied to 83.5) until the rate changes from outside; text that is no
// positive rate (emptied, 0, letters) gives way to the rate in use when the box is left, so the box
// never shows one rate while another is used. The outline is brick while the field has no rate or
// holds such text.
class RateField : public NumberField {
    Q_OBJECT
public:
    explicit RateField(QWidget* parent = nullptr);

protected:
    QString display() const override;
    std::optional<qint64> read(const QString& text) const override;
    bool reformatsOnLeaving() const override;
    Border border() const override;
    void valueChanged() override { update(); }
    void textChanged() override { update(); }

private:
    bool holdsRate() const;
};
