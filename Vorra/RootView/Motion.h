#pragma once

#include <QEasingCurve>
#include <QObject>

// How the window's overlays move: the desktop's wish for less motion, and the curves of the toast
// and the drop veil.
class Motion : public QObject {
    Q_OBJECT
public:
    static Motion& shared();

    // True when the desktop asks for less motion (GNOME's "enable-animations" off, read through
    // the XDG settings portal and followed live); false when nothing says so.
    bool reduced() const { return m_reduced; }
    void setReduced(bool reduced);

    // The toast's spring: response 0.34 s, damping fraction 0.84, settled within its duration.
    static QEasingCurve springCurve();
    static constexpr int springDurationMs = 500;
    // The ease-in-out used instead when motion is reduced.
    static constexpr int reducedDurationMs = 160;
    // The drop veil's ease-out.
    static constexpr int veilDurationMs = 120;

signals:
    void reducedChanged(bool reduced);

private:
    Motion();

    bool m_reduced = false;
};
