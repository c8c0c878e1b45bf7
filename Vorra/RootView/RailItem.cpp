/*
 * Draws one selectable row and tells assistive technology what it says. The button's checked flag
 * is the selection itself, so there is no second copy to keep in step. Setters and the hover
 * handlers record a change and ask for a repaint, and paintEvent then derives symbol, colours and
 * font from that state. A new badge also renews the accessible name and description, which have to
 * match what is drawn.
 */
#include "RailItem.h"

#include "Accessibility/Accessible.h"
#include "Theme/Icons.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kHeight = 32;
constexpr int kItemPadX = 10;
constexpr int kItemGap = 10;
constexpr int kSymbolFrame = 18;
constexpr qreal kBadgeHeight = 17;
constexpr qreal kBadgePadX = 6;

// The family's figures are all of one width.
const QFont& badgeFont()
{
    static const QFont font = Theme::font(10.5, QFont::Bold);
    return font;
}
} // namespace

RailItem::RailItem(Screen screen, QWidget* parent)
    : QAbstractButton(parent)
    , m_screen(screen)
{
    setCheckable(true);
    // Entries do not uncheck one another; the rail sets the selection of each from the model's
    // screen.
    setAutoExclusive(false);
    // Focus comes by Tab but not by a click, so choosing a screen with the mouse does not itself
    // move the keyboard to the rail.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setObjectName(u"rail."_s + Screens::rawValue(screen));
    setText(Screens::title(screen));
    Accessible::setRole(this, QAccessible::PageTab);
    updateAccessibleName();
}

QString RailItem::baseSymbol(Screen screen)
{
    switch (screen) {
    case Screen::vorra:
        return u"archivebox"_s;
    case Screen::expenses:
        return u"scroll"_s;
    case Screen::invoices:
        return u"doc.text"_s;
    case Screen::clients:
        return u"person.2"_s;
    case Screen::bank:
        return u"building.columns"_s;
    case Screen::reports:
        return u"chart.bar.xaxis"_s;
    }
    return {};
}

QString RailItem::symbol() const
{
    return isSelected() ? baseSymbol(m_screen) + u".fill"_s : baseSymbol(m_screen);
}

void RailItem::setSelected(bool selected)
{
    if (selected == isChecked())
        return;
    setChecked(selected);
    update();
}

void RailItem::setBadge(std::optional<RailBadge> badge)
{
    // An equal badge ends here, so the rail's frequent refreshes cause neither a repaint nor a new
    // accessible name.
    if (badge == m_badge)
        return;
    m_badge = std::move(badge);
    updateAccessibleName();
    update();
}

// With a badge of 3, the expenses entry is named by its title followed by ", 3" and described as
// "3 without an amount". Without a badge the name is the title alone and the description is
// emptied.
void RailItem::updateAccessibleName()
{
    Accessible::rename(this, m_badge ? text() + u", "_s + m_badge->text : text());
    // What the count counts, which the badge's place on the screen says to the eye.
    QString counted;
    if (m_badge) {
        switch (m_screen) {
        case Screen::expenses:
            counted = u" without an amount"_s;
            break;
        case Screen::invoices:
            counted = u" overdue"_s;
            break;
        case Screen::bank:
            counted = u" to match"_s;
            break;
        case Screen::vorra:
        case Screen::clients:
        case Screen::reports:
            break;
        }
    }
    Accessible::describe(this, m_badge ? m_badge->text + counted : QString());
}

QSize RailItem::sizeHint() const
{
    // The width is only a starting point, as the size policy lets the row expand; the height is
    // fixed.
    return { 160, kHeight };
}

void RailItem::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RailItem::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Placed from the right edge inwards. Text 14 px wide gives a badge of 14 + 2 * 6 = 26 px, ending
// 10 px before the edge; in a row 32 px high its top is at (32 - 17) / 2 = 7.5. Without a badge
// the rectangle is empty.
QRectF RailItem::badgeRect() const
{
    if (!m_badge)
        return {};
    const qreal width = QFontMetricsF(badgeFont()).horizontalAdvance(m_badge->text) + 2 * kBadgePadX;
    return { this->width() - kItemPadX - width, (height() - kBadgeHeight) / 2, width, kBadgeHeight };
}

void RailItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    // Selection wins over hover: a selected row is filled solid and gets no wash.
    if (selected) {
        Shapes::fillRounded(p, QRectF(rect()), 8, Theme::color(Theme::onTin, this));
    } else if (m_hover) {
        QColor wash = Theme::color(Theme::onTin, this);
        wash.setAlphaF(0.08f);
        Shapes::fillRounded(p, QRectF(rect()), 8, wash);
    }
    if (m_keyboardFocus && hasFocus() && !selected)
        Shapes::strokeInside(p, QRectF(rect()), 8, Theme::color(Theme::coin, this), 1.5);

    const QColor foreground = Theme::color(selected ? Theme::tinDeep : Theme::onTin, this);
    const qreal side = Icons::sizeFor(13);
    const QRectF symbolFrame(kItemPadX, 0, kSymbolFrame, height());
    // The symbol is centred in a frame of fixed width, so titles start at 10 + 18 + 10 = 38 px
    // whatever the symbol's size.
    Icons::paint(
        p, symbol(), QRectF(symbolFrame.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), foreground);

    const QRectF badge = badgeRect();
    const qreal titleLeft = kItemPadX + kSymbolFrame + kItemGap;
    const qreal titleRight = m_badge ? badge.left() - kItemGap : width() - kItemPadX;
    const QFont& font = selected ? Theme::Typo::bodyStrong() : Theme::Typo::body();
    p.setFont(font);
    p.setPen(foreground);
    // In a narrow row a wide badge can push the title's right end past its left. The width is then
    // held at 0 instead of going negative, and the title gives way to the badge.
    const QRectF titleRect(titleLeft, 0, std::max<qreal>(0, titleRight - titleLeft), height());
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(font).elidedText(text(), Qt::ElideRight, titleRect.width()));

    if (m_badge) {
        QColor fill = m_badge->urgent ? Theme::color(Theme::brick, this) : Theme::color(Theme::onTin, this);
        // Multiplied, not replaced, so any transparency the theme colour already has is kept.
        if (!m_badge->urgent)
            fill.setAlphaF(fill.alphaF() * 0.85f);
        Shapes::fillRounded(p, badge, kBadgeHeight / 2, fill);
        p.setFont(badgeFont());
        p.setPen(m_badge->urgent ? QColor(Qt::white) : Theme::color(Theme::tinDeep, this));
        p.drawText(badge, Qt::AlignCenter, m_badge->text);
    }
}

void RailItem::focusInEvent(QFocusEvent* event)
{
    // Only Tab pressed by the person draws the ring. The window also hands its first item the
    // focus "by Tab" when it opens, or when the widget holding the focus goes away; the keyboard was
    // not brought here then, and a ring would say it was.
    const bool tabbed = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    // Qt sets this attribute on a window when the user moves the focus by keyboard. The answer is
    // stored because it concerns how the focus arrived, which a later repaint could not work out.
    m_keyboardFocus = tabbed && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    QAbstractButton::focusInEvent(event);
}

void RailItem::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}
