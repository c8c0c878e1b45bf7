#pragma once

#include <QProxyStyle>

// The application's style: Fusion, with the check boxes and radio buttons drawn in the theme's
// colours, so they show as clearly in the dark appearance as in the light one.
class ControlStyle : public QProxyStyle {
    Q_OBJECT
public:
    ControlStyle();

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
};
