#pragma once

#include "AppModel/MonthFigures.h"

#include "Money/Currency.h"

#include "Pieces/Card.h"
#include "Theme/Theme.h"

#include <optional>

struct Business;
class FitLabel;
class Kicker;
class ThemedLabel;
class TinGauge;
class QVariantAnimation;

// One figure of the ledger: a kicker, the amount in large serif figures (shrinking to fit) and a
// note of up to two lines under it. A new amount on a shown figure counts from the old one to it.
class LedgerFigure : public QWidget {
    Q_OBJECT
public:
    static constexpr int countMs = 350;

    // The kept figure, the one the ledger leads with, is drawn larger.
    enum class Size { regular, big };

    LedgerFigure(const QString& label, Size size, QWidget* parent = nullptr);

    void set(
        const QString& label, qint64 amount, const Currency& currency, const QString& note, Theme::ColorName color);
    // The amount shown is of books that are gone: the next one reads at once, not counted from it.
    void forget();
    QString label() const;
    // The amount as it reads once any counting is over.
    QString amount() const;
    // The amount as it reads now.
    QString shownAmount() const;
    QString note() const;
    Theme::ColorName color() const;

private:
    void countTo(qint64 amount);

    Kicker* m_label;
    FitLabel* m_amount;
    ThemedLabel* m_note;
    QVariantAnimation* m_count;
    std::optional<qint64> m_value;
    qint64 m_from = 0;
    qint64 m_shown = 0;
    Currency m_currency;
};

// The first card of the home screen: what came in, went out, was set aside for tax and was kept
// in the month shown, with the tin gauge under the figures. Without a tax that the business
// charges, the set-aside figure and its divider are left out.
class MonthLedger : public Card {
    Q_OBJECT
public:
    explicit MonthLedger(QWidget* parent = nullptr);

    void setFigures(const MonthFigures& figures, const Business& business);
    // The figures shown are of books that are gone (other books were opened): the next ones read
    // at once.
    void forgetFigures();

private:
    LedgerFigure* m_cameIn;
    LedgerFigure* m_wentOut;
    LedgerFigure* m_setAside;
    LedgerFigure* m_kept;
    QWidget* m_taxDivider;
    TinGauge* m_gauge;
};
