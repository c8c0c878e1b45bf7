#include "VorraButton.h"

#include "Focus/KeyboardFocus.h"
#include "Presses/ButtonKeys.h"
#include "Theme/Icons.h"
#include "Theme/PlainText.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {

struct Look {
    Theme::ColorName text;
    std::optional<Theme::ColorName> fill;
    Theme::ColorName pressedFill;
    int height;
};

Look lookOf(VorraButton::Kind kind)
{
    switch (kind) {
    case VorraButton::Kind::primary:
        return { Theme::onTin, Theme::tinBody, Theme::tinDeep, 30 };
    case VorraButton::Kind::secondary:
        return { Theme::ink, Theme::panel, Theme::wash, 27 };
    case VorraButton::Kind::quiet:
        return { Theme::ink2, std::nullopt, Theme::wash, 27 };
    case VorraButton::Kind::danger:
        return { Theme::brick, Theme::panel, Theme::wash, 27 };
    }
    return { Theme::ink, Theme::panel, Theme::wash, 27 };
}

constexpr int kSymbolGap = 5;

// The fill and the outline of a kind.
void paintBackground(QPainter& p, const QRectF& box, VorraButton::Kind kind, bool down, Theme::Appearance a)
{
    const Look look = lookOf(kind);
    const qreal radius = Theme::Radius::control;
    if (down)
        Shapes::fillRounded(p, box, radius, Theme::color(look.pressedFill, a));
    else if (look.fill)
        Shapes::fillRounded(p, box, radius, Theme::color(*look.fill, a));

    switch (kind) {
    case VorraButton::Kind::primary: {
        // Light caught along the top edge, between the corners. A line all round inside the edge
        // would read as the keyboard's mark on a button that does not have it.
        QColor highlight = Theme::color(Theme::onTin, a);
        highlight.setAlphaF(0.18f);
        p.fillRect(QRectF(box.left() + radius, box.top() + 1, box.width() - 2 * radius, 1), highlight);
        break;
    }
    case VorraButton::Kind::secondary:
        Shapes::strokeInside(p, box, radius, Theme::color(Theme::ruleStrong, a), 1);
        break;
    case VorraButton::Kind::danger: {
        QColor border = Theme::color(Theme::brick, a);
        border.setAlphaF(border.alphaF() * 0.4f);
        Shapes::strokeInside(p, box, radius, border, 1);
        break;
    }
    case VorraButton::Kind::quiet:
        break;
    }
}

const QFont& fontOf(VorraButton::Kind kind)
{
    return kind == VorraButton::Kind::primary ? Theme::Typo::bodyStrong() : Theme::Typo::body();
}

int paddingOf(VorraButton::Kind kind)
{
    return kind == VorraButton::Kind::quiet ? 8 : 13;
}

} // namespace

VorraButton::VorraButton(Kind kind, const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , m_kind(kind)
{
    // Return and Enter press it as Space does, once for a key held down.
    ButtonKeys::takeReturn(this);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setKind(kind);
}

void VorraButton::setKind(Kind kind)
{
    m_kind = kind;
    setFont(fontOf(kind));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

void VorraButton::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

int VorraButton::padding() const
{
    return paddingOf(m_kind);
}

void VorraButton::paint(
    QPainter& painter, const QRectF& box, Kind kind, const QString& text, bool down, const QWidget* widget)
{
    const Theme::Appearance a = Theme::appearance(widget);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter, box, kind, down, a);
    painter.setFont(fontOf(kind));
    painter.setPen(Theme::color(lookOf(kind).text, a));
    const QFontMetrics fm(fontOf(kind));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
        fm.elidedText(text, Qt::ElideRight, std::max(0, int(box.width()) - 2 * paddingOf(kind))));
    painter.restore();
}

QSize VorraButton::sizeFor(Kind kind, const QString& text)
{
    const int textWidth = int(std::ceil(QFontMetricsF(fontOf(kind)).horizontalAdvance(text))) + 1;
    return { 2 * paddingOf(kind) + textWidth, lookOf(kind).height };
}

int VorraButton::symbolSide() const
{
    return m_symbol.isEmpty() ? 0 : int(Icons::sizeFor(13));
}

QSize VorraButton::sizeHint() const
{
    const int textWidth
        = text().isEmpty() ? 0 : int(std::ceil(QFontMetricsF(font()).horizontalAdvance(withoutMnemonics(text())))) + 1;
    const int gap = !text().isEmpty() && !m_symbol.isEmpty() ? kSymbolGap : 0;
    return { 2 * padding() + symbolSide() + gap + textWidth, lookOf(m_kind).height };
}

QSize VorraButton::minimumSizeHint() const
{
    return { 2 * padding() + symbolSide(), lookOf(m_kind).height };
}

void VorraButton::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = KeyboardFocus::isMarked(this, event->reason(), m_keyboardFocus);
    QPushButton::focusInEvent(event);
}

void VorraButton::focusOutEvent(QFocusEvent* event)
{
    // Kept when the window or a menu takes the focus away for a while: it comes back as it went.
    if (!KeyboardFocus::isPassing(event->reason()))
        m_keyboardFocus = false;
    QPushButton::focusOutEvent(event);
}

void VorraButton::mousePressEvent(QMouseEvent* event)
{
    // A click on a button the keys brought the focus to takes the keyboard's mark off it.
    if (m_keyboardFocus) {
        m_keyboardFocus = false;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void VorraButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look look = lookOf(m_kind);
    const Theme::Appearance a = Theme::appearance(this);
    const QRectF box = QRectF(rect());
    const qreal radius = Theme::Radius::control;

    // Faded, a primary button's light label sinks into its tin: in the dark the tin sinks into the
    // window as well, in the light the two wash out to one pale blue. A disabled primary is a grey
    // plate whose label is dimmed but still reads.
    const bool greyPlate = !isEnabled() && m_kind == Kind::primary;
    QColor ink = Theme::color(look.text, a);
    if (greyPlate) {
        Shapes::fillRounded(p, box, radius, Theme::color(Theme::wash, a));
        Shapes::strokeInside(p, box, radius, Theme::color(Theme::rule, a), 1);
        ink = Theme::color(Theme::ink, a);
        ink.setAlphaF(0.52f);
    } else {
        if (!isEnabled())
            p.setOpacity(0.45);
        paintBackground(p, box, m_kind, isDown(), a);
    }
    if (m_keyboardFocus && hasFocus())
        Shapes::strokeInside(p, box, radius, Theme::color(Theme::coin, a), 1.4);

    // The label: symbol and text centred together, the text cut short when the button is narrow.
    const int pad = padding();
    const int side = symbolSide();
    const int gap = !text().isEmpty() && side ? kSymbolGap : 0;
    const int room = std::max(0, width() - 2 * pad - side - gap);
    const int mnemonic
        = style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room, mnemonic);
    const int textWidth = shown.isEmpty() ? 0 : fontMetrics().horizontalAdvance(withoutMnemonics(shown));
    const qreal used = side + gap + textWidth;
    qreal x = std::max<qreal>(pad, (width() - used) / 2);
    if (side) {
        Icons::paint(p, m_symbol, QRectF(x, (height() - side) / 2.0, side, side), ink);
        x += side + gap;
    }
    p.setPen(ink);
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | mnemonic, shown);
}
