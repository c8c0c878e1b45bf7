/*
 * Paints a button as bare text and leaves clicks and the pressed state to QAbstractButton. Being
 * pressed, disabled or focused shows only in the ink, the opacity or an underline.
 */
#include "LinkButton.h"

#include "Presses/ButtonKeys.h"
#include "Theme/PlainText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

LinkButton::LinkButton(const QString& text, const QFont& font, Theme::ColorName color, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
{
    // Return and Enter press it as Space does, once for a key held down.
    ButtonKeys::takeReturn(this);
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LinkButton::setColorName(Theme::ColorName color)
{
    m_color = color;
    update();
}

QSize LinkButton::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // The mnemonic marks are left out of the width because they are not drawn as characters.
    return { fm.horizontalAdvance(withoutMnemonics(text())) + 2, fm.height() };
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor ink = Theme::color(m_color, this);
    // A factor below 100 makes darker() lighten: 80 takes a brightness of 160 to 200, while 125
    // takes it to 128.
    if (isDown())
        ink = ink.darker(Theme::appearance(this) == Theme::Appearance::dark ? 80 : 125);
    if (!isEnabled())
        p.setOpacity(0.45);
    p.setPen(ink);
    if (hasFocus()) {
        QFont f = font();
        f.setUnderline(true);
        p.setFont(f);
    }
    // The same flag goes to eliding and drawing, so both read an "&" alike.
    const int mnemonic
        = style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width(), mnemonic);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | mnemonic, shown);
}
