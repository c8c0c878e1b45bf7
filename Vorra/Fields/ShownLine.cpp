/*
 * Works out the rectangle in which a line edit lays its text, and paints another text there over
 * the box's own panel. draw takes its rectangle from of, so both have to be given the style option
 * of the same box.
 */
#include "ShownLine.h"

#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// QLineEdit's own room between its contents and its line of text.
constexpr int kLineMarginX = 2;

} // namespace

namespace ShownLine {

QRect of(const QLineEdit& box, const QStyleOptionFrame& panel)
{
    const QRect contents
        = box.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &box).marginsRemoved(box.textMargins());
    const QFontMetrics metrics = box.fontMetrics();
    // Some scripts reach beyond the font's nominal height, so the taller of the two measures
    // counts.
    const int height = std::max(metrics.boundingRect(box.text()).height(), metrics.height());
    // The added 1 rounds an odd remainder up: contents 21 high with a line of 16 start it 3 down,
    // not 2.
    return { contents.x() + kLineMarginX, contents.y() + (contents.height() - height + 1) / 2,
        contents.width() - 2 * kLineMarginX, height };
}

void draw(QLineEdit& box, const QStyleOptionFrame& panel, const QString& shown, const QFont& font)
{
    QPainter painter(&box);
    box.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, &box);
    const QRect line = of(box, panel);
    painter.setPen(box.palette().text().color());
    if (font == box.font()) {
        // Drawn from a point on the baseline, the text is neither aligned nor clipped to the line.
        painter.drawText(QPoint(line.left(), line.top() + box.fontMetrics().ascent()), shown);
        return;
    }
    painter.setFont(font);
    // The box's vertical alignment is masked off, as it could clash with the centring added here.
    painter.drawText(line, int(box.alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, shown);
}

} // namespace ShownLine
