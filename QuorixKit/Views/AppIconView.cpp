/*
 * Paints the application's window icon scaled to the widget's square, while a graphics effect adds
 * the shadow around whatever was painted.
 */
#include "AppIconView.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

AppIconView::AppIconView(int side, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 38));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    setGraphicsEffect(shadow);
}

void AppIconView::paintEvent(QPaintEvent*)
{
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With the pixel ratio passed, a side of 64 can get a 128-pixel image at ratio 2 and stay
    // sharp.
    painter.drawPixmap(rect(), icon.pixmap(size(), devicePixelRatioF()));
}
