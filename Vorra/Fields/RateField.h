#pragma once

#include "NumberField.h"

// An exchange rate in millionths (the value of one foreign unit in the home currency). Shows
// nothing for a rate that is not above 0; while edited, writes only text that is one plain positive
// rate, optionally followed by the home currency's code («83.5», «83.5 INR»). Text that would read
// as another rate («84,12» as 8,412, «1 USD = 83.5 INR» as 1) is refused: the rate goes back to the
// one before the edit, so neither it nor a rate passed on the way (the 1 of «1 USD») is used. A rate
// as typed stays as typed (83.50 is not tidied to 83.5) until the rate changes from outside; any
// other text (emptied, 0, letters, refused text) gives way to the rate in use when the box is left,
// so the box never shows one rate while another is used. The outline is brick while the field has
// no rate or holds such text.
class RateField : public NumberField {
    Q_OBJECT
public:
    explicit RateField(QWidget* parent = nullptr);

    // The currency the rate is counted in, whose code may follow the typed rate.
    void setHomeCurrency(const QString& code);

protected:
    QString display() const override;
    std::optional<qint64> read(const QString& text) const override;
    bool refuses(const QString& text) const override;
    bool reformatsOnLeaving() const override;
    Border border() const override;
    void valueChanged() override { update(); }
    void textChanged() override { update(); }

private:
    bool holdsRate() const;

    QString m_home;
};
