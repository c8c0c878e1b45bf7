/*
 * Paints paper colour over the parent and fades it, with its slot and labels, through one opacity
 * effect. setShown records the target state and runs the animation, whose values feed the effect
 * and whose end hides the widget after a fade out. An event filter on the parent and its child
 * widgets puts the veil back on top when stacking changes.
 */
#include "DropVeil.h"

#include "CoinSlot.h"
#include "Motion.h"

#include "Pieces/ThemedLabel.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::Literals::StringLiterals;

DropVeil::DropVeil(QWidget* parent)
    : QWidget(parent)
    , m_slot(new CoinSlot)
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(u"dropVeil"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(u"Drop receipts to file them"_s);

    m_slot->setActive(true);
    m_slot->setFixedWidth(260);
    m_slot->setFocusPolicy(Qt::NoFocus);
    m_slot->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* heading = new ThemedLabel(title(), Theme::Typo::title(), Theme::ink);
    auto* body = new ThemedLabel(explanation(), Theme::Typo::body(), Theme::ink2);
    heading->setAlignment(Qt::AlignHCenter);
    body->setAlignment(Qt::AlignHCenter);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(14);
    column->addStretch();
    // The slot and both labels are made without a parent; adding them to this layout makes the
    // veil their owner.
    column->addWidget(m_slot, 0, Qt::AlignHCenter);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    column->addWidget(body, 0, Qt::AlignHCenter);
    column->addStretch();

    // Whatever is raised beside it while it shows (a toast coming up during the drag) goes under it.
    if (parent) {
        // The parent is watched for widgets added later, the siblings for changes of stacking
        // order. The veil is left out, so its own raise() does not set off the filter again.
        parent->installEventFilter(this);
        for (QObject* sibling : parent->children()) {
            if (sibling != this && sibling->isWidgetType())
                sibling->installEventFilter(this);
        }
    }

    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    m_fade->setEasingCurve(QEasingCurve::OutQuad);
    m_fade->setDuration(Motion::veilDurationMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_opacity->setOpacity(value.toReal()); });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        // A fade in ends here too, and must leave the veil visible.
        if (!m_shown)
            hide();
    });
    // Hidden explicitly, so that showing the parent does not show the veil with it.
    hide();
}

QString DropVeil::title()
{
    return u"Drop receipts into the vorra"_s;
}

QString DropVeil::explanation()
{
    return u"Photos, PDFs and saved emails are read on this computer. Bank statements (CSV, OFX, QIF) go to Bank."_s;
}

void DropVeil::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_fade->stop();
    // Starts from the opacity reached so far, so a reversal does not jump: turned back at 0.6, it
    // runs from 0.6 to 0.
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    if (shown) {
        show();
        raise();
    }
    m_fade->start();
}

bool DropVeil::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::ChildAdded) {
            QObject* added = static_cast<QChildEvent*>(event)->child();
            if (added != this && added->isWidgetType())
                added->installEventFilter(this);
        }
    } else if (m_shown && event->type() == QEvent::ZOrderChange) {
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void DropVeil::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor veil = Theme::color(Theme::paper, this);
    // Multiplies with the effect's opacity: at 0.5 in a fade, the paper covers 0.98 * 0.5 = 0.49.
    veil.setAlphaF(kFillOpacity);
    p.fillRect(rect(), veil);
}
