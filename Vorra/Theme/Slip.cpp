#include "Slip.h"

#include "SlipShape.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
// Room left around the slip for its shadow: a little at the sides, more below (it falls downward).
constexpr int kSide = 3;
constexpr int kTop = 2;
constexpr int kBottom = SlipPainter::shadowMargin;
} // namespace

Slip::Slip(bool selected, bool torn, QWidget* parent)
    : QWidget(parent)
    , m_content(new QVBoxLayout(this))
    , m_selected(selected)
    , m_torn(torn)
{
    m_content->setSpacing(4);
    applyInsets();
}

void Slip::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void Slip::setTorn(bool torn)
{
    m_torn = torn;
    applyInsets();
    update();
}

QRectF Slip::slipRect() const
{
    return QRectF(rect()).adjusted(kSide, kTop, -kSide, -kBottom);
}

void Slip::applyInsets()
{
    m_content->setContentsMargins(kSide + 12, kTop + 9, kSide + 12, kBottom + (m_torn ? 13 : 9));
}

void Slip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    SlipPainter::paint(p, slipRect(), m_selected, m_torn, this);
}
