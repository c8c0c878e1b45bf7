#pragma once

#include "MonthFigures.h"

#include "Theme/Card.h"
#include "Theme/Theme.h"

struct Business;
class FitLabel;
class Kicker;
class ThemedLabel;
class TinGauge;

// One figure of the ledger: a kicker, the amount in large serif figures (shrinking to fit) and a
// note of up to two lines under it.
class LedgerFigure : public QWidget {
    Q_OBJECT
public:
    LedgerFigure(const QString& label, bool big, QWidget* parent = nullptr);

    void set(const QString& label, const QString& amount, const QString& note, Theme::ColorName color);
    QString label() const;
    QString amount() const;
    QString note() const;
    Theme::ColorName color() const;

private:
    Kicker* m_label;
    FitLabel* m_amount;
    ThemedLabel* m_note;
};

// The first card of the home screen: what came in, went out, was set aside for tax and was kept
// in the month shown, with the tin gauge under the figures. Without a tax that the business
// charges, the set-aside figure and its divider are left out.
class MonthLedger : public Card {
    Q_OBJECT
public:
    explicit MonthLedger(QWidget* parent = nullptr);

    void setFigures(const MonthFigures& figures, const Business& business);

    LedgerFigure* cameIn() const { return m_cameIn; }
    LedgerFigure* wentOut() const { return m_wentOut; }
    LedgerFigure* setAside() const { return m_setAside; }
    LedgerFigure* kept() const { return m_kept; }
    TinGauge* gauge() const { return m_gauge; }

private:
    LedgerFigure* m_cameIn;
    LedgerFigure* m_wentOut;
    LedgerFigure* m_setAside;
    LedgerFigure* m_kept;
    QWidget* m_taxDivider;
    TinGauge* m_gauge;
};
