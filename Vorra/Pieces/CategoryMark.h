#pragma once

#include <QWidget>

// An expense category at a glance: its symbol in the category's colour, 0.46 of the mark's side,
// on a disc of the same colour at 16 % opacity. The colour is read from the stored hex text (7D7466
// when it is not a colour); a symbol with no image shows the disc alone. Hidden from accessibility.
class CategoryMark : public QWidget {
    Q_OBJECT
public:
    CategoryMark(const QString& symbol, const QString& hex, qreal size, QWidget* parent = nullptr);

    void setCategory(const QString& symbol, const QString& hex);
    QString symbol() const { return m_symbol; }
    QColor color() const { return m_color; }

    // The mark drawn in a square, for delegates.
    static void paint(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_color;
    qreal m_size;
};
