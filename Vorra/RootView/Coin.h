#pragma once

#include <QWidget>

class QPainter;

// The brand's coin: a disc in the coin colour with a faint white ring inside its edge.
class Coin : public QWidget {
    Q_OBJECT
public:
    explicit Coin(int size, QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QRectF& square, const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The rail's two-tone divider: a dark line over a light one, a point apart.
class RimLine : public QWidget {
    Q_OBJECT
public:
    explicit RimLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
