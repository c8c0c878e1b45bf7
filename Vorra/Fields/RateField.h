#pragma once

#include "NumberField.h"

// An exchange rate in millionths (the value of one foreign unit in the home currency). Shows
// nothing for a rate that is not above 0; while edited, writes only text that is one plain positive
// rate with at most six decimals, optionally followed by the home currency's code («83.5», «83.5
// INR»). Any other text («84,12», «1 USD = 83.5 INR», «8.32E+01», 0, «84.1234567») is refused as
// every number field refuses text, so neither what it would read as nor a rate passed on the way
// (the 1 of «1 USD») is used; an emptied box stands for no rate, and so is refused where the field
// has one. A rate as typed stays as typed (83.50 is not tidied to 83.5) until the rate changes from
// outside; any other text (emptied, 0, letters, refused text) gives way to the rate in use when the
// box is left, so the box never shows one rate while another is used. The outline is brick while
// the field has no rate or holds text that is none.
class RateField : public NumberField {
    Q_OBJECT
public:
    explicit RateField(QWidget* parent = nullptr);

    // The largest rate a box takes, in millionths (999999.999999): more is refused as text that
    // reads as no rate is. Every box is wide enough for it at the smallest size a figure is drawn
    // in.
    static constexpr qint64 largest = 999'999'999'999;
    // The narrowest a box may be, which holds the largest rate whole in that size.
    static constexpr int narrowest = 90;
    // The widest figure the box takes: the largest rate.
    static QString widestFigure();

    // The currency the rate is counted in, whose code may follow the typed rate.
    void setHomeCurrency(const QString& code);

protected:
    QString display() const override;
    std::optional<qint64> read(const QString& text) const override;
    bool showsBlank(qint64 number) const override { return number <= 0; }
    int decimals() const override { return 6; }
    bool reformatsOnLeaving() const override;
    Border border() const override;
    QString refusal(const QString& text) const override;
    QString emptyRefusal() const override;
    QString decimalsRefusal() const override;
    void valueChanged() override { update(); }

private:
    bool holdsRate() const;

    QString m_home;
};
