/*
 * Lays out its items side by side or stacked, as the width allows. fitsOneLine() makes that choice
 * for both heightForWidth() and setGeometry(), so the height asked for matches the arrangement
 * drawn. Empty items, such as hidden widgets, take neither room nor a gap.
 */
#include "PairLayout.h"

#include <QWidget>

PairLayout::PairLayout(QWidget* first, QWidget* second, int spacing, int lineSpacing, QWidget* parent)
    : QLayout(parent)
    , m_lineSpacing(lineSpacing)
{
    // The size and geometry code here adds no margins, so they must stay zero.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
    addWidget(first);
    addWidget(second);
}

PairLayout::~PairLayout()
{
    // Deletes the layout items, not the widgets they stand for, which belong to their parent
    // widget.
    qDeleteAll(m_items);
}

void PairLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int PairLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* PairLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// The caller owns the item from here on; a bad index gives null.
QLayoutItem* PairLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

bool PairLayout::fitsOneLine(int width) const
{
    int needed = 0;
    int shown = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // Widths 100 and 80 with spacing 10 need 190: a width of 190 fits, 189 does not.
        needed += item->sizeHint().width() + (shown++ > 0 ? spacing() : 0);
    }
    return needed <= width;
}

QSize PairLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + (shown++ > 0 ? spacing() : 0);
        height = std::max(height, item->sizeHint().height());
    }
    return { width, height };
}

QSize PairLayout::minimumSize() const
{
    int width = 0;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            width = std::max(width, item->minimumSize().width());
    }
    // The width is that of the widest single item, so the height is usually the stacked one.
    return { width, heightForWidth(width) };
}

int PairLayout::heightForWidth(int width) const
{
    if (fitsOneLine(width))
        return sizeHint().height();
    int height = 0;
    int shown = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        height += item->sizeHint().height() + (shown++ > 0 ? m_lineSpacing : 0);
    }
    return height;
}

void PairLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    m_oneLine = fitsOneLine(rect.width());
    const int lineHeight = sizeHint().height();
    int x = rect.left();
    int y = rect.top();
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        if (m_oneLine) {
            // Centres the item in the line: a height of 20 in a line of 30 starts 5 down.
            item->setGeometry(QRect(QPoint(x, y + (lineHeight - size.height()) / 2), size));
            x += size.width() + spacing();
        } else {
            // An item wider than the layout is cut to its width.
            item->setGeometry(
                QRect(QPoint(rect.left(), y), QSize(std::min(size.width(), rect.width()), size.height())));
            y += size.height() + m_lineSpacing;
        }
    }
}
