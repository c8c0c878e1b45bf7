#pragma once

#include "Theme/Theme.h"

#include <QWidget>

class ThemedLabel;
class QPainter;

// The bar under the month's figures and the sentence that says the same per 100 units of the
// currency. What came in is the month's income, net of tax, so the whole the gauge splits is that
// income with the tax set aside: it parts into what went out, what is for tax and what is yours (the
// income less what went out), and the three add up to it. That whole is not the money received, and
// the sentence never calls it so.
class TinGauge : public QWidget {
    Q_OBJECT
public:
    // Each part as a fraction of the larger of that whole and what went out with tax.
    struct Shares {
        double wentOut = 0;
        double tax = 0;
        double kept = 0;

        bool operator==(const Shares&) const = default;
    };

    explicit TinGauge(QWidget* parent = nullptr);

    // Amounts in minor units of the currency with that code.
    void setFigures(qint64 cameIn, qint64 wentOut, qint64 tax, const QString& currency);
    QString sentence() const { return m_sentence; }
    Shares shares() const { return m_shares; }

    static Shares sharesOf(qint64 cameIn, qint64 wentOut, qint64 tax);
    static QString sentenceOf(qint64 cameIn, qint64 wentOut, qint64 tax, const QString& currency);
    // The track and its three segments (those with no share are not drawn) filling `rect`.
    static void paintBar(QPainter& painter, const QRectF& rect, const Shares& shares, Theme::Appearance appearance);

    static constexpr int barHeight = 20; // segments of 14 with 3 around them

private:
    class Bar;

    Bar* m_bar;
    ThemedLabel* m_text;
    Shares m_shares;
    QString m_sentence;
};
