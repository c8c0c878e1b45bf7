#pragma once

#include <QObject>
#include <QPointer>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QWidget;
class Toast;
class ToastView;

// Places the model's toast over a window's content: centred at the bottom, 22 points above the
// edge. A message comes in moving up from the bottom edge as it fades in, and leaves the same way;
// a newer message replaces the text in place. The movement is a spring (response 0.34 s, damping
// 0.84), or a 0.16 s ease-in-out when the desktop asks for less motion. The button runs the
// message's action through the presenter.
class ToastOverlay : public QObject {
    Q_OBJECT
public:
    ToastOverlay(Toast& toast, QWidget* host);

    // Where the view rests while shown, in the host's coordinates.
    QRect restingGeometry() const;
    // The widest the toast may be.
    int availableWidth() const;
    // 0 when out of sight, 1 at rest (the spring may pass it briefly).
    qreal progress() const { return m_progress; }
    bool isAnimating() const;

    static constexpr int bottomInset = 22;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void currentChanged();
    void animateTo(qreal target);
    void place();

    Toast& m_toast;
    QWidget* m_host;
    ToastView* m_view;
    QGraphicsOpacityEffect* m_opacity;
    QVariantAnimation* m_motion;
    qreal m_progress = 0;
    bool m_showing = false;
};
