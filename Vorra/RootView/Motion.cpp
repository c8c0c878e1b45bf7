/*
 * Supplies the easing curve of the toast and one process-wide record of whether motion is reduced.
 * The portal setting feeds setReduced, which signals only when the value really changes.
 */
#include "Motion.h"

#include "Theme/PortalSetting.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A damped spring released from 0 towards 1, at a moment of the animation's duration.
qreal spring(qreal progress)
{
    // The formula comes out near 1.0005 at progress 1, so the end is pinned and the animation
    // lands exactly on its target.
    if (progress >= 1)
        return 1;
    constexpr qreal response = 0.34;
    constexpr qreal damping = 0.84;
    const qreal omega = 2 * M_PI / response;
    const qreal decay = damping * omega;
    const qreal ringing = omega * std::sqrt(1 - damping * damping);
    const qreal t = progress * Motion::springDurationMs / 1000.0;
    return 1 - std::exp(-decay * t) * (std::cos(ringing * t) + decay / ringing * std::sin(ringing * t));
}

} // namespace

Motion& Motion::shared()
{
    // Never deleted, so the reference stays valid until the program ends.
    static Motion* instance = new Motion;
    return *instance;
}

Motion::Motion()
{
    auto* animations = new PortalSetting(u"org.gnome.desktop.interface"_s, u"enable-animations"_s, this);
    connect(animations, &PortalSetting::valueChanged, this, [this](const QVariant& on) { setReduced(!on.toBool()); });
}

void Motion::setReduced(bool reduced)
{
    if (m_reduced == reduced)
        return;
    m_reduced = reduced;
    emit reducedChanged(reduced);
}

QEasingCurve Motion::springCurve()
{
    QEasingCurve curve;
    curve.setCustomType(spring);
    return curve;
}
