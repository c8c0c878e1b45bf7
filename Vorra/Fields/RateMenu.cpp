#include "RateMenu.h"

#include "Money/MoneyFormat.h"
#include "Tax/TaxRates.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QMenu>
#include <QPainter>

namespace {
constexpr int kCaret = 10; // room for the small caret after the text
}

RateMenu::RateMenu(bool india, const QString& label, QWidget* parent)
    : QToolButton(parent)
    , m_label(label)
{
    setFont(Theme::Typo::amount());
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buildMenu(india);
    setRate(0);
}

void RateMenu::buildMenu(bool india)
{
    auto* menu = new QMenu(this);
    auto add = [this](QMenu* into, qint64 bp) {
        into->addAction(MoneyFormat::rate(bp), this, [this, bp] { emit rateChosen(bp); });
    };
    for (qint64 bp : india ? TaxRates::gst() : TaxRates::common())
        add(menu, bp);
    if (india) {
        menu->addSeparator();
        QMenu* older = menu->addMenu(QStringLiteral("Older slabs"));
        for (qint64 bp : TaxRates::gstLegacy())
            add(older, bp);
    }
    setMenu(menu);
}

void RateMenu::setRate(qint64 basisPoints)
{
    m_rate = basisPoints;
    setAccessibleName(QStringLiteral("Tax rate ") + MoneyFormat::rate(basisPoints));
    updateGeometry();
    update();
}

QString RateMenu::face() const
{
    const QString rate = MoneyFormat::rate(m_rate);
    return m_label.isEmpty() ? rate : m_label + QLatin1Char(' ') + rate;
}

QSize RateMenu::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(face()) + kCaret + 4, 22 };
}

void RateMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Appearance a = Theme::appearance(this);
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::color(Theme::wash, a));
        p.drawRoundedRect(QRectF(rect()), Theme::Radius::control, Theme::Radius::control);
    }
    p.setPen(Theme::color(Theme::ink, a));
    const QRectF text = QRectF(rect()).adjusted(2, 0, -kCaret - 2, 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, face());
    // A small downward caret.
    const QPointF c(width() - kCaret / 2.0 - 2, height() / 2.0);
    QPen pen(Theme::color(Theme::ink3, a), 1.3);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawPolyline(QPolygonF({ c + QPointF(-3, -1.5), c + QPointF(0, 1.5), c + QPointF(3, -1.5) }));
}
