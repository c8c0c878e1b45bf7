#pragma once

#include <QWidget>

class CoinSlot;
class QGraphicsOpacityEffect;
class QVariantAnimation;

// What covers the window while files are dragged over it: the paper at 82 %, the active receipt
// slot, and a title and a line saying where the files go. It takes no clicks and no drags, so the
// drag stays with the window underneath; it fades in and out over 0.12 s.
class DropVeil : public QWidget {
    Q_OBJECT
public:
    explicit DropVeil(QWidget* parent = nullptr);

    // Fades in (shown) or out (then hidden).
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

    static QString title();
    static QString explanation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_shown = false;
    CoinSlot* m_slot;
    QGraphicsOpacityEffect* m_opacity;
    QVariantAnimation* m_fade;
};
