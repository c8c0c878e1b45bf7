/*
 * Shows the current message of a Toast over a host widget and slides it in and out. A change of
 * message sizes the view and starts a motion towards 1 or 0; each tick stores m_progress, and
 * place() turns that one number into both position and opacity. m_showing holds the wanted state,
 * while the view itself stays visible until its way out has finished.
 */
#include "ToastOverlay.h"

#include "Motion.h"

#include "Accessibility/Accessible.h"
#include "AppModel/Toast.h"
#include "Pieces/LinkButton.h"
#include "Theme/Theme.h"
#include "Views/ToastView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

ToastOverlay::ToastOverlay(Toast& toast, QWidget* host)
    : QObject(host)
    , m_toast(toast)
    , m_host(host)
    , m_view(new ToastView(host))
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_motion(new QVariantAnimation(this))
{
    m_view->setObjectName(u"toast"_s);
    m_view->actionButton()->setObjectName(u"toast.action"_s);
    m_view->secondActionButton()->setObjectName(u"toast.secondAction"_s);
    m_view->setGraphicsEffect(m_opacity);
    m_view->hide();
    connect(m_view, &ToastView::actionPressed, this, [this] { m_toast.pressAction(); });
    connect(m_view, &ToastView::secondActionPressed, this, [this] { m_toast.pressSecondAction(); });
    connect(&m_toast, &Toast::currentChanged, this, &ToastOverlay::currentChanged);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        place();
    });
    // A message that arrives during the way out sets m_showing again, so the end of a motion hides
    // the view only when no message is wanted.
    connect(m_motion, &QVariantAnimation::finished, this, [this] {
        if (!m_showing)
            m_view->hide();
    });
    host->installEventFilter(this);
    // A message set before the overlay was made has already sent its signal, so it is picked up
    // here.
    currentChanged();
}

bool ToastOverlay::isAnimating() const
{
    return m_motion->state() == QAbstractAnimation::Running;
}

int ToastOverlay::availableWidth() const
{
    // Centred in the window, the toast stays clear of the rail at its left.
    return std::max(200, m_host->width() - 2 * (Theme::railWidth + 16));
}

QRect ToastOverlay::restingGeometry() const
{
    const QSize size = m_view->sizeHint();
    // The inset is measured from the capsule, not from the shadow below it. With a host 600 high
    // and a hint of 60, 12 of it shadow, the top lies at 600 - 22 - 48 = 530.
    const int capsuleBottom = size.height() - ToastView::shadowMargins().bottom();
    return { (m_host->width() - size.width()) / 2, m_host->height() - bottomInset - capsuleBottom, size.width(),
        size.height() };
}

void ToastOverlay::place()
{
    QRect at = restingGeometry();
    // Out of sight the view's top lies on the host's bottom edge.
    const int hiddenY = m_host->height();
    // Runs from the host's bottom edge to the resting place: with hiddenY 600 and a resting top of
    // 530, a progress of 0.5 gives 565. Past 1 the spring lifts the view a little above its rest;
    // only the opacity is clamped, as it has no meaning beyond 1.
    at.moveTop(int(std::lround(hiddenY + (at.top() - hiddenY) * m_progress)));
    m_view->setGeometry(at);
    m_opacity->setOpacity(std::clamp(m_progress, 0.0, 1.0));
}

void ToastOverlay::animateTo(qreal target)
{
    m_motion->stop();
    const bool reduced = Motion::shared().reduced();
    m_motion->setEasingCurve(reduced ? QEasingCurve(QEasingCurve::InOutQuad) : Motion::springCurve());
    m_motion->setDuration(reduced ? Motion::reducedDurationMs : Motion::springDurationMs);
    // Starting from the present progress lets a motion turn round halfway without a jump.
    m_motion->setStartValue(m_progress);
    m_motion->setEndValue(target);
    m_motion->start();
}

void ToastOverlay::currentChanged()
{
    const auto& message = m_toast.current();
    if (message) {
        m_view->setAvailableWidth(availableWidth());
        m_view->setMessage(message->text, message->symbol, message->action, message->secondAction, message->said);
        m_view->adjustSize();
        if (!m_showing) {
            m_showing = true;
            m_view->show();
            m_view->raise();
            animateTo(1);
        } else {
            // The new text may have another size, so the view is placed again at the present
            // progress, with no second entrance.
            place();
        }
        Accessible::announce(m_view);
        // The alert alone is cut short by the keyboard moving on a moment later (a deleted row's
        // neighbour takes it): the words follow once the keys pause, naming what was removed, with
        // how to undo by a key.
        Accessible::sayPolitely(m_view, Toast::spoken(*message));
    } else if (m_showing) {
        // The view keeps its last text while it leaves; the finished handler hides it.
        m_showing = false;
        animateTo(0);
    }
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden view needs nothing here, as the next message measures the host again. The host
    // still gets its event, since the base filter returns false.
    if (watched == m_host && event->type() == QEvent::Resize && m_view->isVisible()) {
        m_view->setAvailableWidth(availableWidth());
        m_view->adjustSize();
        place();
    }
    return QObject::eventFilter(watched, event);
}
