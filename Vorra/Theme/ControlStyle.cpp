/*
 * Draws some controls in the theme's colours and leaves the others to Fusion. drawPrimitive()
 * takes resting text frames, arrows, check boxes and radio buttons, while drawComplexControl()
 * takes scroll bars and hands combo boxes to drawComboBox(). An editable combo box sends its frame
 * back through drawPrimitive(), so it follows the same focus rule as a line edit. Colours depend
 * on appearanceOf(), asked anew at each drawing, so the style keeps no appearance of its own.
 */
#include "ControlStyle.h"

#include "Chevron.h"
#include "Icons.h"
#include "Shapes.h"
#include "Theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The widget decides when there is one; otherwise the window colour in the option's palette does,
// dark below a lightness of 128.
Theme::Appearance appearanceOf(const QStyleOption* option, const QWidget* widget)
{
    if (widget)
        return Theme::appearance(widget);
    return option->palette.color(QPalette::Window).lightness() < 128 ? Theme::Appearance::dark
                                                                     : Theme::Appearance::light;
}

// The indicator's square, centred in the option's rectangle.
QRectF indicatorSquare(const QRect& rect)
{
    // The shorter side decides: a rectangle of 20 by 16 gives a square of 16, which
    // drawPrimitive() insets by half a pixel on each side to 15.
    const qreal side = std::min(rect.width(), rect.height());
    return { rect.center().x() - side / 2 + 0.5, rect.center().y() - side / 2 + 0.5, side, side };
}

void drawCheck(QPainter& p, const QRectF& box, const QColor& color)
{
    // The points are fractions of the box, so the tick scales with it: in a box of 15 at the
    // origin they are (3.6, 7.8), (6.3, 10.5) and (11.4, 4.8).
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.70);
    tick.lineTo(box.left() + box.width() * 0.76, box.top() + box.height() * 0.32);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// A small chevron pointing the way a scroll bar's end button moves, centred in its square.
void drawArrow(QPainter& p, const QRectF& box, Qt::ArrowType direction, const QColor& color)
{
    const QPointF c = box.center();
    // The arrow spans 4s across and 2s along, so a button of 15 gives s = 2.4 and an arrow of 9.6
    // by 4.8.
    const qreal s = std::min(box.width(), box.height()) * 0.16;
    QPolygonF arrow;
    switch (direction) {
    case Qt::UpArrow:
        arrow = { c + QPointF(-2 * s, s), c + QPointF(0, -s), c + QPointF(2 * s, s) };
        break;
    case Qt::DownArrow:
        arrow = { c + QPointF(-2 * s, -s), c + QPointF(0, s), c + QPointF(2 * s, -s) };
        break;
    case Qt::LeftArrow:
        arrow = { c + QPointF(s, -2 * s), c + QPointF(-s, 0), c + QPointF(s, 2 * s) };
        break;
    case Qt::RightArrow:
    case Qt::NoArrow:
        arrow = { c + QPointF(-s, -2 * s), c + QPointF(s, 0), c + QPointF(-s, 2 * s) };
        break;
    }
    p.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(arrow);
}

// The outline of a field at rest, as the fields' own frames draw it on their panel, made opaque so
// that it reads the same on a card as on the page.
QColor fieldEdge(Theme::Appearance a)
{
    // Blends the line over the panel channel by channel: at an alpha of 0.25 the result is a
    // quarter line and three quarters panel.
    const QColor line = Theme::color(Theme::ruleStrong, a);
    const QColor panel = Theme::color(Theme::panel, a);
    const float alpha = line.alphaF();
    return QColor::fromRgbF(line.redF() * alpha + panel.redF() * (1 - alpha),
        line.greenF() * alpha + panel.greenF() * (1 - alpha), line.blueF() * alpha + panel.blueF() * (1 - alpha));
}

// The frame of a text box the style draws (a date field, an editable combo box, a framed line
// edit) at rest: Fusion's rounded rectangle, in the fields' outline. Fusion darkens the window
// colour for it, which on the dark paper is all but the paper itself.
void drawFieldFrame(QPainter& p, const QRect& rect, Theme::Appearance a)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel shift centres the one-pixel pen on whole pixels. With the last row and column
    // taken off, a field 100 wide is outlined from 0.5 to 99.5, and the stroke stays inside it.
    p.translate(0.5, 0.5);
    p.setPen(QPen(fieldEdge(a), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect).adjusted(0, 0, -1, -1), 2, 2);
    p.restore();
}

// An empty result means the element is no arrow, and drawPrimitive() goes on to its other cases.
std::optional<Chevron::Direction> chevronOf(QStyle::PrimitiveElement element)
{
    switch (element) {
    case QStyle::PE_IndicatorArrowDown:
        return Chevron::Direction::down;
    case QStyle::PE_IndicatorArrowUp:
        return Chevron::Direction::up;
    case QStyle::PE_IndicatorArrowRight:
        return Chevron::Direction::right;
    case QStyle::PE_IndicatorArrowLeft:
        return Chevron::Direction::left;
    default:
        return std::nullopt;
    }
}

} // namespace

// The proxy owns the Fusion style it is given; whatever is not overridden here is answered by it.
ControlStyle::ControlStyle()
    : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
{
}

void ControlStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // Only a field at rest is drawn here. A focused one falls through to Fusion, whose frame shows
    // the focus.
    if (element == PE_FrameLineEdit && !(option->state & State_HasFocus)) {
        drawFieldFrame(*painter, option->rect, appearanceOf(option, widget));
        return;
    }
    if (const std::optional<Chevron::Direction> chevron = chevronOf(element)) {
        // A menu's submenu, a tool button's menu: the application's one chevron.
        Chevron::paint(*painter, QRectF(option->rect),
            Chevron::color(appearanceOf(option, widget), option->state & State_Enabled), *chevron);
        return;
    }
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const Theme::Appearance a = appearanceOf(option, widget);
    // A partly checked box counts as on, so it is filled like a checked one and differs only in
    // its mark.
    const bool on = option->state & (State_On | State_NoChange);
    const bool radio = element == PE_IndicatorRadioButton;
    const QRectF box = indicatorSquare(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = radio ? box.width() / 2 : 3.5;
    // The dark rail colour would sink into a dark window: there the mark takes the light accent.
    const bool dark = a == Theme::Appearance::dark;
    const QColor mark = Theme::color(dark ? Theme::tin : Theme::tinBody, a);
    const QColor onMark = Theme::color(dark ? Theme::paper : Theme::onTin, a);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!(option->state & State_Enabled))
        painter->setOpacity(0.45);
    // A radio button is never filled with the accent: when on, it keeps the panel colour, gets a
    // thicker accent outline and then its dot.
    if (on && !radio) {
        Shapes::fillRounded(*painter, box, radius, mark);
    } else {
        Shapes::fillRounded(*painter, box, radius, Theme::color(Theme::panel, a));
        Shapes::strokeInside(*painter, box, radius, on ? mark : Theme::color(Theme::ruleStrong, a), on ? 1.5 : 1);
    }
    // The order matters: the partly checked state also sets `on`, so its dash has to be tried
    // before the tick.
    if (on && radio) {
        // A box of 15 gets a dot of 6.6.
        const qreal dot = box.width() * 0.44;
        const QRectF centre(box.center().x() - dot / 2, box.center().y() - dot / 2, dot, dot);
        Shapes::fillRounded(*painter, centre, dot / 2, mark);
    } else if (option->state & State_NoChange) {
        painter->setPen(QPen(onMark, 1.8, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(QPointF(box.left() + box.width() * 0.28, box.center().y()),
            QPointF(box.right() - box.width() * 0.28, box.center().y()));
    } else if (on) {
        drawCheck(*painter, box, onMark);
    }
    painter->restore();
}

void ControlStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    // The cast gives null when the option is of another type, so a mismatched option goes on to
    // Fusion instead of being misread.
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option); combo && control == CC_ComboBox) {
        drawComboBox(*combo, painter, widget);
        return;
    }
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const Theme::Appearance a = appearanceOf(option, widget);
    const bool vertical = bar->orientation == Qt::Vertical;
    // Taken from the style's own geometry, which also serves to find the part under the mouse, so
    // the parts are drawn where they respond.
    const auto part = [&](SubControl sub) { return QRectF(subControlRect(control, bar, sub, widget)); };
    const auto ink = [a](qreal alpha) {
        QColor c = Theme::color(Theme::ink, a);
        c.setAlphaF(float(alpha));
        return c;
    };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!(option->state & State_Enabled))
        painter->setOpacity(0.45);
    // The track: a faint wash the width of the bar, with a hairline along the content's side.
    painter->fillRect(option->rect, ink(a == Theme::Appearance::dark ? 0.04 : 0.03));
    const QRectF whole(option->rect);
    painter->fillRect(vertical ? QRectF(whole.left(), whole.top(), 1, whole.height())
                               : QRectF(whole.left(), whole.top(), whole.width(), 1),
        Theme::color(Theme::rule, a));

    // With nothing to scroll the handle is left out, while the track and the arrows stay.
    if (bar->maximum > bar->minimum) {
        // The inset leaves a slider 16 wide with a handle of 10, and half the shorter side as
        // radius rounds its ends fully.
        const QRectF handle = part(SC_ScrollBarSlider).adjusted(3, 3, -3, -3);
        // The bar's state covers all its parts, so the slider must also be the active one:
        // hovering over an arrow does not darken the handle.
        const bool active
            = (bar->activeSubControls & SC_ScrollBarSlider) && (option->state & (State_Sunken | State_MouseOver));
        Shapes::fillRounded(*painter, handle, std::min(handle.width(), handle.height()) / 2, ink(active ? 0.5 : 0.34));
    }
    const QColor arrows = Theme::color(Theme::ink3, a);
    drawArrow(*painter, part(SC_ScrollBarSubLine), vertical ? Qt::UpArrow : Qt::LeftArrow, arrows);
    drawArrow(*painter, part(SC_ScrollBarAddLine), vertical ? Qt::DownArrow : Qt::RightArrow, arrows);
    painter->restore();
}

void ControlStyle::drawComboBox(const QStyleOptionComboBox& combo, QPainter* painter, const QWidget* widget) const
{
    if (combo.editable) {
        // A date field: the frame of every text box round the field and its chevron together, with no
        // button boxed off at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Fusion's combo box drawing is not called on this path, so the field's background has to
        // be filled here, before the frame goes over it.
        Shapes::fillRounded(
            *painter, QRectF(combo.rect).adjusted(1, 1, -1, -1), 2, combo.palette.color(QPalette::Base));
        painter->restore();
        if (combo.frame) {
            QStyleOptionFrame frame;
            frame.QStyleOption::operator=(combo);
            frame.lineWidth = 1;
            // The focus flag has to be passed on, as drawPrimitive() chooses between the resting
            // and the focused frame by it.
            frame.state = combo.state & (State_Enabled | State_HasFocus | State_MouseOver | State_KeyboardFocusChange);
            proxy()->drawPrimitive(PE_FrameLineEdit, &frame, painter, widget);
        }
    } else {
        // The caller's option is const, so the arrow is dropped from a copy. Fusion then draws the
        // button without its own arrow, which would otherwise show under the chevron.
        QStyleOptionComboBox body = combo;
        body.subControls &= ~SC_ComboBoxArrow;
        QProxyStyle::drawComplexControl(CC_ComboBox, &body, painter, widget);
    }
    if (combo.subControls & SC_ComboBoxArrow) {
        // Asked with the caller's option, not the copy, and through proxy(), so that a style
        // wrapped round this one can move the arrow and the chevron follows.
        const QRect arrow = proxy()->subControlRect(CC_ComboBox, &combo, SC_ComboBoxArrow, widget);
        Chevron::paint(
            *painter, QRectF(arrow), Chevron::color(appearanceOf(&combo, widget), combo.state & State_Enabled));
    }
}

QIcon ControlStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // Both orientations get the same right-pointing icon. Callers may pass no option, and the
    // colour then comes from the application's palette.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton)
        return Icons::icon(
            u"chevron.right", (option ? option->palette : QApplication::palette()).color(QPalette::ButtonText));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
