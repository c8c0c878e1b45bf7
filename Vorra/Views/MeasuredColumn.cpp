#include "MeasuredColumn.h"

#include <QAbstractScrollArea>
#include <QEvent>

#include <algorithm>

namespace Measure {

Span span(int screen, int column, int width)
{
    const int aside = std::max(0, (screen - column) / 2);
    return { std::min(aside, width), std::max(std::min(aside, width), std::min(width, screen - aside)) };
}

} // namespace Measure

MeasuredColumn::MeasuredColumn(QWidget* parent)
    : QVBoxLayout(parent)
{
}

QAbstractScrollArea* MeasuredColumn::area() const
{
    // The nearest scroll area whose page holds the widget laid out, or is it.
    for (const QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        QWidget* viewport = widget->parentWidget();
        auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
        if (area && area->viewport() == viewport)
            return area;
    }
    return nullptr;
}

QRect MeasuredColumn::measured(const QRect& rect) const
{
    const QMargins margins = contentsMargins();
    const int column = m_measure + margins.left() + margins.right();
    QAbstractScrollArea* scroll = area();
    const QWidget* owner = parentWidget();
    if (!scroll || !owner) {
        const Measure::Span span = Measure::span(rect.width(), column, rect.width());
        return QRect(rect.left() + span.left, rect.top(), span.right - span.left, rect.height());
    }
    // Measured across the area, from where the rect stands in it.
    const int offset = owner->mapTo(scroll, rect.topLeft()).x();
    const Measure::Span span = Measure::span(scroll->width(), column, offset + rect.width());
    const int left = std::clamp(span.left - offset, 0, rect.width());
    const int right = std::clamp(span.right - offset, left, rect.width());
    return QRect(rect.left() + left, rect.top(), right - left, rect.height());
}

void MeasuredColumn::setGeometry(const QRect& rect)
{
    // The area can change width while its page keeps its own (as wide again, the scroll bar come
    // or gone): the page's column moves all the same.
    if (QAbstractScrollArea* scroll = area(); scroll && scroll != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = scroll;
        scroll->installEventFilter(this);
    }
    QVBoxLayout::setGeometry(measured(rect));
}

bool MeasuredColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && event->type() == QEvent::Resize)
        invalidate();
    return QVBoxLayout::eventFilter(watched, event);
}

int MeasuredColumn::heightForWidth(int width) const
{
    return QVBoxLayout::heightForWidth(measured(QRect(0, 0, width, 1)).width());
}

int MeasuredColumn::minimumHeightForWidth(int width) const
{
    return QVBoxLayout::minimumHeightForWidth(measured(QRect(0, 0, width, 1)).width());
}
