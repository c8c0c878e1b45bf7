#pragma once

#include <QWidget>

class QVBoxLayout;

// The panel that holds one section of an editor or one block of a dashboard: content inset by
// `padding`, kept at the top-left of the space the card is given, on a rounded panel (the sunk
// colour for a sunk surface) with a hairline outline.
class Card : public QWidget {
    Q_OBJECT
public:
    enum class Surface { raised, sunk };

    explicit Card(qreal padding, Surface surface = Surface::raised, QWidget* parent = nullptr);

    // Where the card's content goes.
    QVBoxLayout* contentLayout() const { return m_content; }

    // The card's drawing, for views that paint cards themselves.
    static void paint(QPainter& painter, const QRectF& rect, Surface surface, const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_content;
    Surface m_surface;
};
