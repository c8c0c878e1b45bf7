#pragma once

#include <QWidget>

class QVBoxLayout;

// The panel that holds one section of an editor or one block of a dashboard: content inset by
// `padding`, kept at the top-left of the space the card is given, on a rounded panel (the sunk
// colour when `sunk`) with a hairline outline.
class Card : public QWidget {
    Q_OBJECT
public:
    Card(qreal padding, bool sunk, QWidget* parent = nullptr);

    // Where the card's content goes.
    QVBoxLayout* contentLayout() const { return m_content; }
    bool isSunk() const { return m_sunk; }

    // The card's drawing, for views that paint cards themselves.
    static void paint(QPainter& painter, const QRectF& rect, bool sunk, const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_content;
    bool m_sunk;
};
