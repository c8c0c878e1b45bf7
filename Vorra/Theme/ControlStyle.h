#pragma once

#include <QProxyStyle>

class QStyleOptionComboBox;

// The application's style: Fusion, with the check boxes and radio buttons drawn in the theme's
// colours, so they show as clearly in the dark appearance as in the light one, and the frames of
// the text boxes it draws (date fields, editable combo boxes) in the fields' outline. Whatever opens
// a list (a combo box, a date field's calendar, a submenu) shows the application's one chevron (Chevron),
// and a date field is one box with its chevron inside, not a field beside a boxed button. Scroll bars
// keep Fusion's parts and places but draw the handle as the one part that stands out, in ink over a
// faint track, so where the bar stands reads at a glance (Fusion's light handle on a darker groove
// reads the other way round on the theme's pale surfaces). The menu bar's overflow button shows the
// application's own chevron, drawn when first shown: Qt's own picture would have every image
// format's plugin loaded (TIFF, WebP, MNG…) while the window is being made.
class ControlStyle : public QProxyStyle {
    Q_OBJECT
public:
    ControlStyle();

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;

private:
    void drawComboBox(const QStyleOptionComboBox& combo, QPainter* painter, const QWidget* widget) const;
};
