#include "SetUp.h"

#include "Accessibility/Accessible.h"
#include "Theme/Appearance.h"
#include "Theme/ControlStyle.h"
#include "Theme/Typo.h"

#include <QApplication>

void setUpApplication()
{
    // Read the platform's palette before the style and our palette replace it.
    DesktopAppearance& desktop = DesktopAppearance::shared();
    QApplication::setStyle(new ControlStyle);
    QApplication::setFont(Theme::Typo::body());
    desktop.apply(desktop.current());
    Accessible::install();
}
