/*
 * Builds its menu once, in the constructor, and only reports a choice through rateChosen(), so the
 * face keeps the old rate until setRate() is called.
 */
#include "RateMenu.h"

#include "Money/MoneyFormat.h"
#include "Tax/TaxRates.h"
#include "Theme/Typo.h"

#include <QMenu>

RateMenu::RateMenu(Rates rates, const QString& label, QWidget* parent)
    : PullDown(Theme::Typo::amount(), parent)
    , m_label(label)
{
    buildMenu(rates);
    setRate(0);
}

void RateMenu::buildMenu(Rates rates)
{
    const bool gst = rates == Rates::gst;
    auto* menu = new QMenu(this);
    // bp is captured by value, as the loop variable is gone by the time an action is triggered.
    auto add = [this](QMenu* into, qint64 bp) {
        into->addAction(MoneyFormat::rate(bp), this, [this, bp] { emit rateChosen(bp); });
    };
    for (qint64 bp : gst ? TaxRates::gst() : TaxRates::common())
        add(menu, bp);
    if (gst) {
        menu->addSeparator();
        QMenu* older = menu->addMenu(QStringLiteral("Older slabs"));
        for (qint64 bp : TaxRates::gstLegacy())
            add(older, bp);
    }
    setMenu(menu);
}

void RateMenu::setRate(qint64 basisPoints)
{
    m_rate = basisPoints;
    setAccessibleName(QStringLiteral("Tax rate ") + MoneyFormat::rate(basisPoints));
    // The face sets the width the button asks for, so going from 5% to 18% needs a new layout as
    // well as a repaint.
    updateGeometry();
    update();
}

QString RateMenu::face() const
{
    const QString rate = MoneyFormat::rate(m_rate);
    return m_label.isEmpty() ? rate : m_label + QLatin1Char(' ') + rate;
}
