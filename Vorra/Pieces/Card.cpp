/*
 * Puts a content layout inside an inset outer one and paints a rounded panel behind it. The
 * widget's own paint event goes through the static paint, so cards drawn by other views look the
 * same.
 */
#include "Card.h"

#include "Theme/Shapes.h"
#include "Theme/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

Card::Card(qreal padding, Surface surface, QWidget* parent)
    : QWidget(parent)
    , m_surface(surface)
{
    const int inset = qRound(padding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(inset, inset, inset, inset);
    outer->setSpacing(0);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_content);
    // The stretch takes up spare height, which would otherwise spread the content out.
    outer->addStretch(1);
}

void Card::paint(QPainter& painter, const QRectF& rect, Surface surface, const QWidget* widget)
{
    const Theme::Appearance a = Theme::appearance(widget);
    Shapes::fillRounded(painter, rect, Theme::Radius::card,
        Theme::color(surface == Surface::sunk ? Theme::panelSunk : Theme::panel, a));
    Shapes::strokeInside(painter, rect, Theme::Radius::card, Theme::color(Theme::rule, a), 1);
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), m_surface, this);
}
