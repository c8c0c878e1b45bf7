/*
 * Paints one accent colour as a round button and shows by a ring whether it is chosen or has the
 * focus. The checked state is the only record of being chosen: the owner sets it through
 * setChosen, and a click leaves it alone because nextCheckState is empty.
 */
#include "AccentSwatch.h"

#include "Accessibility/Accessible.h"
#include "Theme/Theme.h"

#include <QPainter>

using namespace Qt::Literals::StringLiterals;

AccentSwatch::AccentSwatch(const QString& hex, const QString& colourName, QWidget* parent)
    : QAbstractButton(parent)
    , m_hex(hex)
{
    // Needed for setChecked to have an effect; a button that is not checkable ignores it.
    setCheckable(true);
    Accessible::setRole(this, QAccessible::RadioButton);
    setAccessibleName(u"Accent "_s + colourName);
    setAccessibleDescription(hex);
    setFixedSize(24, 24);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void AccentSwatch::setChosen(bool chosen)
{
    setChecked(chosen);
}

void AccentSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A hairline round the face keeps a colour close to the panel's (the near-black in the dark
    // appearance) in sight.
    p.setPen(QPen(Theme::color(Theme::ruleStrong, this), 1));
    p.setBrush(Theme::fromHex(m_hex));
    // The 1 pixel outline straddles the edge: 17 across plus half a pixel on each side makes 18.
    p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
    const bool chosen = isChecked();
    QColor ring = Theme::color(hasFocus() && !chosen ? Theme::coin : Theme::ink, this);
    // Being chosen wins over the focus: ink at 0.8 when chosen, coin at 0.6 when only focused,
    // otherwise fully transparent and not drawn.
    ring.setAlphaF(chosen ? 0.8f : hasFocus() ? 0.6f : 0.0f);
    if (ring.alpha() == 0)
        return;
    p.setPen(QPen(ring, 2));
    p.setBrush(Qt::NoBrush);
    // 22 across with a 2 pixel pen reaches from 0 to 24, exactly the widget's fixed size; a wider
    // pen would be clipped.
    p.drawEllipse(QRectF(1, 1, 22, 22));
}
