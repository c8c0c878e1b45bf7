/*
 * Draws a button that looks like a drop target: a paper slip bobbing over a slot, with a headline
 * and a caption below. setActive switches between the idle and the active look. updateBobbing is
 * the one place that starts or stops the animation, and it runs whenever visibility, the active
 * state or the reduced-motion setting changes. The animation feeds m_bob, slipLift turns that into
 * a height, and paintSlot draws the slip there.
 */
#include "CoinSlot.h"

#include "Motion.h"
#include "Theme/Shapes.h"
#include "Theme/SlipShape.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

using namespace Qt::Literals::StringLiterals;

namespace {
// sizeHint and paintEvent both stack the paddings, the drawing and the gaps from these values, so
// a new element must be added to both.
constexpr int kSlotPadY = 12;
constexpr int kDrawingHeight = 30;
constexpr int kSlotGap = 8;
constexpr qreal kSlipWidth = 26;
constexpr qreal kSlipHeight = 22;
constexpr qreal kSlotHeight = 12;
constexpr qreal kSlotInset = 16;
// The time of one way, up or down; a full loop of the animation lasts twice this.
constexpr int kBobPeriodMs = 1600;

QFont captionFont()
{
    return Theme::font(10, QFont::Normal);
}
} // namespace

CoinSlot::CoinSlot(QWidget* parent)
    : QAbstractButton(parent)
    , m_animation(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click does not give it focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Up and down, each way an ease-in-out of 1.6 s, for ever.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(2 * kBobPeriodMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        // Folds the loop's progress into a rise and a fall: t of 0.25 and t of 0.75 both give 0.5,
        // so the loop's end joins its start without a jump.
        const qreal bob = QEasingCurve(QEasingCurve::InOutSine).valueForProgress(t < 0.5 ? 2 * t : 2 - 2 * t);
        // Repaint only when the slip has moved by a visible amount.
        if (std::abs(bob - m_bob) * 2 >= 0.2 || bob == 0 || bob == 1) {
            // Stored only when repainting, so small moves add up against the last drawn position.
            // The slip travels 2 points, so the threshold of 0.2 is a tenth of the way; 0 and 1
            // are let through so that both ends are reached exactly.
            m_bob = bob;
            update();
        }
    });
    connect(&Motion::shared(), &Motion::reducedChanged, this, &CoinSlot::updateBobbing);
}

void CoinSlot::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    updateBobbing();
    update();
}

qreal CoinSlot::slipLift() const
{
    // Idle, the slip floats 11 to 13 points above its frame; active, it drops to 2 and so sinks
    // most of the way into the slot.
    return m_active ? 2 : 11 + 2 * m_bob;
}

bool CoinSlot::isBobbing() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QString CoinSlot::headline() const
{
    return m_active ? u"Let go to file it"_s : u"Drop receipts here"_s;
}

QString CoinSlot::caption()
{
    return u"Photos, PDFs, emails · Ctrl+I"_s;
}

QSize CoinSlot::sizeHint() const
{
    // The fixed parts add up to 70 points (12 + 30 + 8 + 8 + 12), and the two lines of text add
    // their font heights.
    const int height = kSlotPadY + kDrawingHeight + kSlotGap + QFontMetrics(Theme::Typo::smallStrong()).height()
        + kSlotGap + QFontMetrics(captionFont()).height() + kSlotPadY;
    return { 160, height };
}

QSize CoinSlot::minimumSizeHint() const
{
    return { 120, sizeHint().height() };
}

void CoinSlot::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    updateBobbing();
}

void CoinSlot::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    // isVisible already reads false during the hide event, so this stops the animation and its
    // repaints.
    updateBobbing();
}

void CoinSlot::updateBobbing()
{
    const bool bob = isVisible() && !m_active && !Motion::shared().reduced();
    if (bob && !isBobbing()) {
        m_animation->start();
    } else if (!bob && isBobbing()) {
        m_animation->stop();
        // Back to the lowest idle position, so that with reduced motion the slip rests at a lift
        // of 11 and not wherever it stopped.
        m_bob = 0;
        update();
    }
}

void CoinSlot::paintSlot(QPainter& p, const QRectF& drawing) const
{
    const qreal midY = drawing.center().y();
    // The slot: a dark capsule with an opening along its top.
    const QRectF slot(
        drawing.left() + kSlotInset, midY - kSlotHeight / 2, drawing.width() - 2 * kSlotInset, kSlotHeight);
    // A radius of half the height makes the ends full half-circles.
    Shapes::fillRounded(p, slot, kSlotHeight / 2, Theme::color(Theme::tinDeep, this));
    Shapes::strokeInside(p, slot, kSlotHeight / 2, QColor(0, 0, 0, 64), 1);
    const QRectF opening(slot.left() + 6, slot.top() + 1, slot.width() - 12, 3);
    Shapes::fillRounded(p, opening, 1.5, QColor(0, 0, 0, 89));

    // The slip, centred, lifted, and cut where it enters the slot: its layout frame moved up by
    // 14 points masks it, so everything lower than 8 points below the frame's top is hidden.
    const QRectF frame(drawing.center().x() - kSlipWidth / 2, midY - kSlipHeight / 2, kSlipWidth, kSlipHeight);
    const QRectF slip = frame.translated(0, -slipLift());
    // The clip set next must end with the slip, or it would cut off the texts painted later.
    p.save();
    // In a drawing 30 high the frame starts at 4, so the clip runs from -10 to 12. The slot's
    // opening lies from 10 to 13, which puts the cut edge inside it, and at the highest lift of 13
    // the slip's top is at -9, still within the clip.
    p.setClipRect(frame.translated(0, -14));
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(SlipShape { 2.5, true }.path(slip), Theme::color(Theme::slip, this));
    QColor line = Theme::color(Theme::ink3, this);
    line.setAlphaF(line.alphaF() * 0.6f);
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(slip.left() + 5, slip.top() + 5 + i * 3.5, kSlipWidth - 10, 1), line);
    p.restore();
}

void CoinSlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QColor fill = Theme::color(Theme::tinDeep, this);
    fill.setAlphaF(m_active ? 0.9f : 0.45f);
    Shapes::fillRounded(p, box, 12, fill);
    if (m_active) {
        Shapes::strokeInside(p, box, 12, Theme::color(Theme::coin, this), 1.5);
    } else {
        QPen dashed(Theme::color(Theme::tinRim, this), 1, Qt::CustomDashLine);
        // Dash lengths count in pen widths; with a pen of 1 that is 3 points on and 3 off.
        dashed.setDashPattern({ 3, 3 });
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        // Half a point inwards keeps the whole width of the line inside the widget, and the radius
        // shrinks from 12 to 11.5 to stay parallel to the fill.
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
    }

    paintSlot(p, QRectF(0, kSlotPadY, width(), kDrawingHeight));

    const QFontMetrics headlineMetrics(Theme::Typo::smallStrong());
    QRect text(0, kSlotPadY + kDrawingHeight + kSlotGap, width(), headlineMetrics.height());
    p.setFont(Theme::Typo::smallStrong());
    p.setPen(Theme::color(m_active ? Theme::coin : Theme::onTin, this));
    p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, headline());

    const QFont small = captionFont();
    // QRect::bottom is the last row inside the rectangle, top + height - 1, so 1 is added to get
    // below the headline.
    text = QRect(0, text.bottom() + 1 + kSlotGap, width(), QFontMetrics(small).height());
    p.setFont(small);
    p.setPen(Theme::color(Theme::onTin2, this));
    p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, caption());

    // The ring shows only for focus that came by Tab or Shift+Tab.
    if (m_keyboardFocus && hasFocus()) {
        Shapes::strokeInside(p, box.adjusted(2, 2, -2, -2), 10, Theme::color(Theme::coin, this), 1.5);
    }
}

void CoinSlot::focusInEvent(QFocusEvent* event)
{
    // Set before the base class handles the event, so that the repaint for the new focus sees it.
    // Focus given for another reason, such as the window becoming active again, clears the flag.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void CoinSlot::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}
