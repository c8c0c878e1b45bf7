#include "Slip.h"

#include "Theme/SlipShape.h"
#include "Theme/Theme.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QVBoxLayout>

namespace {
// Room left around the slip for its shadow: a little at the sides, more below (it falls downward).
constexpr int kSlipSide = 3;
constexpr int kTop = 2;
constexpr int kBottom = SlipPainter::shadowMargin;
} // namespace

Slip::Slip(Edge edge, QWidget* parent)
    : QWidget(parent)
    , m_content(new QVBoxLayout(this))
    , m_selected(false)
    , m_torn(edge == Edge::torn)
{
    m_content->setSpacing(4);
    applyInsets();
}

void Slip::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QRectF Slip::slipRect() const
{
    return QRectF(rect()).adjusted(kSlipSide, kTop, -kSlipSide, -kBottom);
}

void Slip::applyInsets()
{
    m_content->setContentsMargins(kSlipSide + 12, kTop + 9, kSlipSide + 12, kBottom + (m_torn ? 13 : 9));
}

// The slip and its shadow are drawn once per size, look and appearance and kept: the shadow's
// widened strokes along a torn edge are slow to draw.
void Slip::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("vorra-slip:%1x%2:%3%4:%5:%6")
                            .arg(width())
                            .arg(height())
                            .arg(int(m_selected))
                            .arg(int(m_torn))
                            .arg(int(Theme::appearance(this)))
                            .arg(ratio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        SlipPainter::paint(painter, slipRect(), m_selected, m_torn, this);
        painter.end();
        QPixmapCache::insert(key, picture);
    }
    QPainter(this).drawPixmap(0, 0, picture);
}
