#pragma once

#include <QWidget>

class CoinSlot;
class QGraphicsOpacityEffect;
class QVariantAnimation;

// What covers the window while files are dragged over it: the paper, nearly opaque, the active
// receipt slot, and a title and a line saying where the files go. It lies over everything else in
// the window, widgets raised while it shows too, and what it covers no longer reads through it. It
// takes no clicks and no drags, so the drag stays with the window underneath; it fades in and out
// over 0.12 s.
class DropVeil : public QWidget {
    Q_OBJECT
public:
    // How much of the paper covers what lies under the veil: enough that no word of the screen reads
    // through it in either look, even white on the dark paper; the window stays only a trace.
    static constexpr float kFillOpacity = 0.98f;

    explicit DropVeil(QWidget* parent = nullptr);

    // Fades in (shown) or out (then hidden).
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

    static QString title();
    static QString explanation();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_shown = false;
    CoinSlot* m_slot;
    QGraphicsOpacityEffect* m_opacity;
    QVariantAnimation* m_fade;
};
