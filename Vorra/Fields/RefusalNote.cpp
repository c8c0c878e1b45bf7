/*
 * Shows a field's refusal as a slip that floats in the field's window. say() sets the words,
 * place() works out size and position, and eventFilter() calls place() again when the field, the
 * window or a container between them moves, resizes or is laid out. Where a container in a column
 * holds the field, the slip takes room from that container's RefusalBand; elsewhere it lies over
 * the window's content. Emptying the words or destroying the slip gives the room back.
 */
#include "RefusalNote.h"

#include "RefusalBand.h"

#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kPadX = 7;
constexpr int kPadY = 4;
constexpr int kGap = RefusalBand::kGap;

// Whether the layout, or one inside it, lays the widget out in a column.
bool inColumn(QLayout* layout, const QWidget* widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            // Only the layout that holds the widget directly counts: a row inside a column gives
            // false for a widget in that row.
            const auto* box = qobject_cast<QBoxLayout*>(layout);
            return box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop);
        }
        if (item->layout() && inColumn(item->layout(), widget))
            return true;
    }
    return false;
}

} // namespace

RefusalNote::RefusalNote(QWidget* field)
    : QLabel(field->window())
    , m_field(field)
{
    setObjectName(QStringLiteral("refusalNote"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(Theme::Typo::small());
    setContentsMargins(kPadX, kPadY, kPadX, kPadY);
    hide();
    window()->installEventFilter(this);
    field->installEventFilter(this);
}

// Field and window are left out, as the constructor's own filters on them stay while the slip is
// hidden.
void RefusalNote::watchContainers(bool watch)
{
    // While the slip shows, it follows the field wherever it goes in the window: a box growing above
    // it or a scroll moves one of its containers, not the field in its own.
    for (QWidget* widget = m_field ? m_field->parentWidget() : nullptr; widget && !widget->isWindow();
         widget = widget->parentWidget()) {
        if (watch)
            widget->installEventFilter(this);
        else
            widget->removeEventFilter(this);
    }
}

void RefusalNote::showEvent(QShowEvent* event)
{
    watchContainers(true);
    QLabel::showEvent(event);
}

void RefusalNote::hideEvent(QHideEvent* event)
{
    watchContainers(false);
    QLabel::hideEvent(event);
}

RefusalNote::~RefusalNote()
{
    giveRoomBack();
}

void RefusalNote::say(const QString& words, Words kind)
{
    m_kind = kind;
    if (words.isEmpty()) {
        hide();
        giveRoomBack();
        return;
    }
    setText(words);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Theme::color(Theme::brick, this));
    setPalette(colours);
    // Placed after the text is set, which gives the width, and before show(), so the slip first
    // appears where it belongs.
    place();
    show();
    raise();
}

QWidget* RefusalNote::columnMember() const
{
    const QWidget* window = this->window();
    for (QWidget* widget = m_field; widget && widget != window; widget = widget->parentWidget()) {
        QWidget* parent = widget->parentWidget();
        // The field itself is passed over: the container needs a box layout of its own, to take
        // the margin, and a place in a column, where it can grow in height.
        if (widget != m_field && qobject_cast<QBoxLayout*>(widget->layout()) && parent
            && inColumn(parent->layout(), widget))
            return widget;
    }
    return nullptr;
}

void RefusalNote::giveRoomBack()
{
    if (m_band)
        m_band->release(this);
    m_band = nullptr;
}

void RefusalNote::place()
{
    QWidget* window = this->window();
    // Making room can move or resize a watched widget, which calls place() again through
    // eventFilter(); the inner call stops here.
    if (!m_field || !window || m_placing)
        return;
    m_placing = true;
    if (m_field->isVisible()) {
        // As wide as the words on one line, or as many lines as the room right of the field needs.
        QWidget* member = columnMember();
        const QWidget* bounds = member ? member : window;
        const int left = m_field->mapTo(window, QPoint()).x();
        const int right = bounds->mapTo(window, QPoint(bounds->width(), 0)).x();
        // For a field at 600 in a member ending at 790 of an 800 window, the room is 190: words
        // 150 wide take 166 on one line, words 300 wide wrap at 190. The floor of 15 leaves a
        // pixel for text.
        const int room = std::max(2 * kPadX + 1, std::min(right, window->width() - kGap) - left);
        const int width = std::min(room, fontMetrics().horizontalAdvance(text()) + 2 * kPadX + 2);
        resize(width, heightForWidth(width));
        RefusalBand* band = member ? RefusalBand::of(member) : nullptr;
        if (band != m_band)
            giveRoomBack();
        m_band = band;
        if (band) {
            band->hold(this, left);
        } else {
            // Nowhere to make room: under the field, or over it where the window ends below.
            QPoint at = m_field->mapTo(window, QPoint(0, m_field->height() + kGap));
            if (at.y() + height() > window->height())
                at = m_field->mapTo(window, QPoint(0, -height() - kGap));
            // The inner std::max keeps the upper bound from falling below the lower one, which
            // std::clamp does not allow.
            move(std::clamp(at.x(), kGap, std::max(kGap, window->width() - width - kGap)), at.y());
        }
    } else {
        // The field has gone from the screen: the words lie at the foot of the window.
        giveRoomBack();
        const int width = std::min(window->width() - 2 * kGap, fontMetrics().horizontalAdvance(text()) + 2 * kPadX + 2);
        resize(width, heightForWidth(width));
        move((window->width() - width) / 2, window->height() - height() - 4 * kGap);
    }
    m_placing = false;
}

bool RefusalNote::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        if (isVisible())
            place();
        break;
    case QEvent::Hide:
        // Kept words stay when their field is hidden: place() then moves them to the foot of the
        // window. Other words go with the field.
        if (watched == m_field && isVisible() && m_kind == Words::kept) {
            place();
        } else if (watched == m_field) {
            hide();
            giveRoomBack();
        }
        break;
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}

void RefusalNote::paintEvent(QPaintEvent* event)
{
    {
        // The block ends this painter before QLabel::paintEvent() opens its own on the same
        // widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF slip = QRectF(rect());
        Shapes::fillRounded(painter, slip, Theme::Radius::control, Theme::color(Theme::panel, this));
        Shapes::strokeInside(painter, slip, Theme::Radius::control, Theme::color(Theme::brick, this), 1);
    }
    QLabel::paintEvent(event);
}
