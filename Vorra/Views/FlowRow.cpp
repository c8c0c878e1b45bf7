/*
 * Breaks items into lines the way words fill a paragraph. One routine, arrange, serves both
 * heightForWidth, which only measures, and setGeometry, which also places the items, so the height
 * promised matches the lines drawn. The size hint asks for everything on one line, the minimum
 * only for the largest single item, and wrapping happens in between.
 */
#include "FlowRow.h"

#include <QWidget>

FlowRow::FlowRow(int spacing, int lineSpacing, QWidget* parent)
    : QLayout(parent)
    , m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

FlowRow::~FlowRow()
{
    // Items still held are owned here; their widgets belong to the parent widget.
    qDeleteAll(m_items);
}

void FlowRow::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowRow::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowRow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowRow::takeAt(int index)
{
    // The caller owns what is taken; null past the end stops loops that empty a layout.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize FlowRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return { width, height };
}

QSize FlowRow::minimumSize() const
{
    QSize size;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    return size;
}

int FlowRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void FlowRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowRow::arrange(const QRect& rect, bool apply) const
{
    // Lines first, then each line's items centred on the line's height.
    QList<QList<QLayoutItem*>> lines { {} };
    int x = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int width = item->sizeHint().width();
        // In 100 pixels with spacing 10, widths 40, 40 and 30 reach 40, 90 and then 130, so the
        // third starts a new line. An item too wide for any line still goes on an empty one.
        if (!lines.last().isEmpty() && x + spacing() + width > rect.width()) {
            lines.append(QList<QLayoutItem*>());
            x = 0;
        }
        x += (lines.last().isEmpty() ? 0 : spacing()) + width;
        lines.last().append(item);
    }
    int y = rect.top();
    for (const QList<QLayoutItem*>& line : std::as_const(lines)) {
        if (line.isEmpty())
            continue;
        int height = 0;
        for (QLayoutItem* item : line)
            height = std::max(height, item->sizeHint().height());
        int left = rect.left();
        for (QLayoutItem* item : line) {
            const QSize size = item->sizeHint();
            if (apply)
                item->setGeometry(QRect(QPoint(left, y + (height - size.height()) / 2),
                    QSize(std::min(size.width(), rect.width()), size.height())));
            left += size.width() + spacing();
        }
        y += height + m_lineSpacing;
    }
    return y - rect.top() - (y > rect.top() ? m_lineSpacing : 0);
}
