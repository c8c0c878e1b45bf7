#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// The rail's receipt slot: a drawn coin slot with a paper slip pushed into it, a headline and a
// caption, on a dashed outline. While files are dragged over the window it is "active": solid
// coin outline, the slip sunk into the slot, "Let go to file it". At rest the slip bobs gently,
// unless the desktop asks for less motion. A click chooses receipt files (its owner connects it).
class CoinSlot : public QAbstractButton {
    Q_OBJECT
public:
    explicit CoinSlot(QWidget* parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    // How far up the slip is drawn from its resting place in the slot, in pixels: 2 when active,
    // else between 11 and 13 as it bobs.
    qreal slipLift() const;
    bool isBobbing() const;

    QString headline() const;
    static QString caption();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateBobbing();
    void paintSlot(QPainter& painter, const QRectF& drawing) const;

    bool m_active = false;
    qreal m_bob = 0; // 0 at 11 points, 1 at 13
    QVariantAnimation* m_animation;
    bool m_keyboardFocus = false; // the focus came by Tab: draw its ring
};
