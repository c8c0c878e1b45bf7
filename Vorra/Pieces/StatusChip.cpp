/*
 * Draws a document status as a rounded pill, either as a widget or directly through a painter. The
 * static functions hold the colours, font and size, and both routes end in the static paint, so a
 * chip in a delegate's row matches the widget. The widget itself keeps only the status.
 */
#include "StatusChip.h"

#include "Accessibility/Accessible.h"
#include "Theme/Typo.h"

#include <QPainter>

StatusChip::StatusChip(DocStatus status, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
{
    QWidget::setFont(font());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Runs in full although m_status already holds this value: the accessible name and the fixed
    // size are first set there.
    setStatus(status);
}

void StatusChip::setStatus(DocStatus status)
{
    m_status = status;
    Accessible::rename(this, QStringLiteral("Status ") + title(status));
    // Titles differ in width, so the size is fixed anew for each status.
    setFixedSize(sizeFor(status));
    update();
}

StatusChip::Colors StatusChip::colorsOf(DocStatus status)
{
    switch (status) {
    case DocStatus::draft:
        return { Theme::ink2, Theme::wash };
    case DocStatus::sent:
    case DocStatus::partial:
        return { Theme::coin, Theme::coinTint };
    case DocStatus::paid:
    case DocStatus::accepted:
    case DocStatus::converted:
    case DocStatus::applied:
        return { Theme::tin, Theme::tinTint };
    case DocStatus::overdue:
    case DocStatus::declined:
        return { Theme::brick, Theme::brickTint };
    case DocStatus::void_:
    case DocStatus::expired:
        return { Theme::ink3, Theme::wash };
    }
    return { Theme::ink2, Theme::wash };
}

const QFont& StatusChip::font()
{
    static const QFont f = Theme::font(10.5, QFont::DemiBold);
    return f;
}

QSize StatusChip::sizeFor(DocStatus status)
{
    // The 14 extra pixels leave 7 on each side of the centred title: a 50-pixel title gives a chip
    // 64 wide.
    return { QFontMetrics(font()).horizontalAdvance(title(status)) + 14, 18 };
}

void StatusChip::paint(QPainter& painter, QPointF origin, DocStatus status, const QWidget* widget)
{
    const Colors colors = colorsOf(status);
    const Theme::Appearance a = Theme::appearance(widget);
    const QRectF box(origin, QSizeF(sizeFor(status)));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(colors.tint, a));
    // Half the height, 9 of 18, makes both ends full half circles.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(font());
    painter.setPen(Theme::color(colors.ink, a));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, title(status));
    painter.restore();
}

void StatusChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QPointF(0, 0), m_status, this);
}
