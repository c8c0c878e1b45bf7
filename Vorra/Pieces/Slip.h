#pragma once

#include <QWidget>

class QVBoxLayout;

// A row drawn as a receipt slip, for the few places that show one as a widget (long lists paint
// slips in their delegates with SlipPainter). Content is inset 12 left and right, 9 at the top and
// 9 at the bottom, 13 when the edge is torn; the widget keeps room around the slip for its shadow.
class Slip : public QWidget {
    Q_OBJECT
public:
    // The bottom edge: straight, or torn off the roll.
    enum class Edge { straight, torn };

    explicit Slip(Edge edge = Edge::straight, QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return m_content; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Where the slip itself lies inside the widget.
    QRectF slipRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyInsets();

    QVBoxLayout* m_content;
    bool m_selected;
    const bool m_torn;
};
