#pragma once

#include <QWidget>

// The dotted line that leads the eye from a label to its value: 10 pixels tall, as wide as it is
// allowed, the dots 7 pixels below its top.
class Leader : public QWidget {
    Q_OBJECT
public:
    explicit Leader(QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 20, 10 }; }
    QSize minimumSizeHint() const override { return { 0, 10 }; }
    // The dotted line from x1 to x2 at height y, for views that paint their own rows.
    static void paint(QPainter& painter, qreal x1, qreal x2, qreal y, const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
};
