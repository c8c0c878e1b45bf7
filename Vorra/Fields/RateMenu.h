#pragma once

#include "PullDown.h"

// A tax rate in basis points chosen from a menu: the current GST rates in India (the older ones in
// "Older slabs"), the common rates elsewhere. Its face is the caller's label, a space and the rate
// ("18%"), or the rate alone; a rate in neither list shows as it is. A choice is reported through
// rateChosen; the caller sets the rate back with setRate.
class RateMenu : public PullDown {
    Q_OBJECT
public:
    // Which rates the menu offers: India's GST rates, or the common rates used elsewhere.
    enum class Rates { common, gst };

    RateMenu(Rates rates, const QString& label, QWidget* parent = nullptr);

    qint64 rate() const { return m_rate; }
    void setRate(qint64 basisPoints);
    QString face() const override;

signals:
    void rateChosen(qint64 basisPoints);

private:
    void buildMenu(Rates rates);

    QString m_label;
    qint64 m_rate = 0;
};
