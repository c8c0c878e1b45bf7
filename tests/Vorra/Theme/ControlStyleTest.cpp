/*
 * Paints check boxes and a switch in a light and in a dark window, then reads single pixels back
 * to compare them with the theme's colours. The unchecked box is the counterpart: the same point
 * of its indicator must show the panel colour, so a style that filled every box with the accent
 * would fail.
 */
#include "Fields/Switch.h"
#include "Vorra/WidgetTesting.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A point inside the indicator of a check box, above its tick.
QPoint insideIndicator(QAbstractButton* button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect indicator = button->style()->subElementRect(element, &option, button);
    return { indicator.center().x(), indicator.top() + 3 };
}

} // namespace

TEST(ControlStyle, CheckedMarksTakeTheAccentThatShowsInEachAppearance)
{
    for (Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        // The expected name changes with the appearance: tin in the dark, tinBody in the light,
        // each resolved for the window's own appearance.
        const QColor mark
            = Theme::color(appearance == Theme::Appearance::dark ? Theme::tin : Theme::tinBody, appearance);
        TestWindow window(appearance);
        auto* box = window.add(new QCheckBox(u"Registered for GST"_s));
        box->setChecked(true);
        auto* off = window.add(new QCheckBox(u"Off"_s));
        auto* active = window.add(new Switch);
        active->setChecked(true);
        window.open();
        EXPECT_COLOR(pixelAt(box, insideIndicator(box, QStyle::SE_CheckBoxIndicator)), mark);
        EXPECT_COLOR(
            pixelAt(off, insideIndicator(off, QStyle::SE_CheckBoxIndicator)), Theme::color(Theme::panel, appearance));
        // Near the left end at half height, where a switch that is on must show the accent.
        EXPECT_COLOR(pixelAt(active, QPoint(6, active->height() / 2)), mark);
    }
}
