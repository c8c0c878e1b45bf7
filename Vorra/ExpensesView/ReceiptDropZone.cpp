/*
 * Paints a clickable dashed box with a symbol and one line of text, and turns a drop on it into a
 * signal. Clicks come from QAbstractButton as they are, so the owner connects to clicked as well
 * as filesDropped. The size hint and the painting add up the same paddings and font, and have to
 * change together.
 */
#include "ReceiptDropZone.h"

#include "Focus/FocusMark.h"
#include "Theme/Icons.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"
#include "Views/DraggedFiles.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kDropPad = 14;
constexpr int kDropSymbol = 18;
const QString kText = u"Drop or attach the receipt so it’s here at year end."_s;
} // namespace

ReceiptDropZone::ReceiptDropZone(QWidget* parent)
    : QAbstractButton(parent)
{
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setFont(Theme::Typo::body());
    setAccessibleName(kText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new FocusMark(this);
}

QSize ReceiptDropZone::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Padding, symbol, a gap of 10, text, padding: 56 plus the text's width. The height is at
    // least 14 + 18 + 14 = 46, more when the font is taller than the symbol.
    return { kDropPad + kDropSymbol + 10 + metrics.horizontalAdvance(kText) + kDropPad,
        kDropPad + std::max(kDropSymbol, metrics.height()) + kDropPad };
}

void ReceiptDropZone::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen dash(Theme::color(Theme::ruleStrong, this), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dash.setDashPattern({ 4.0, 3.0 });
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    // Half a pixel in on each side puts the one-wide pen on pixel centres, so no side is cut off
    // at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const int middle = height() / 2;
    Icons::paint(p, u"doc.badge.plus", QRectF(kDropPad, middle - kDropSymbol / 2.0, kDropSymbol, kDropSymbol),
        Theme::color(Theme::coin, this));
    p.setFont(font());
    p.setPen(Theme::color(Theme::ink2, this));
    const QRect textRect(kDropPad + kDropSymbol + 10, 0, width() - (kDropPad + kDropSymbol + 10) - kDropPad, height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(font()).elidedText(kText, Qt::ElideRight, textRect.width()));
}

void ReceiptDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Each move event is answered for itself, so the test made on entering is repeated.
void ReceiptDropZone::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ReceiptDropZone::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    emit filesDropped(DraggedFiles::files(event->mimeData()));
}
