/*
 * Turns the portal's color-scheme number into an appearance, and an appearance into the palette
 * the widgets draw with. Each value the PortalSetting reports goes through fromColorScheme() to
 * apply(), which records it, sets the application's palette and tells listeners when it differs.
 * qtPalette() fills that palette from the theme's colours, and forceAppearance() uses it to give
 * one window an appearance of its own.
 */
#include "Appearance.h"

#include "PortalSetting.h"

#include <QApplication>
#include <QDBusConnection>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr const char* kForcedProperty = "vorraForcedAppearance";
} // namespace

// Made at the first call and never deleted, so the reference stays good until the process ends.
DesktopAppearance& DesktopAppearance::shared()
{
    static DesktopAppearance* instance = new DesktopAppearance(QDBusConnection::sessionBus());
    return *instance;
}

DesktopAppearance::DesktopAppearance(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
{
    // Has to be read before apply() puts the theme's palette in place, or it would no longer tell
    // the platform's choice. Lightness runs from 0 to 255: 127 counts as dark, 128 as light.
    m_paletteAppearance = QGuiApplication::palette().color(QPalette::Window).lightness() < 128
        ? Theme::Appearance::dark
        : Theme::Appearance::light;
    m_current = m_paletteAppearance;
    auto* scheme = new PortalSetting(bus, u"org.freedesktop.appearance"_s, u"color-scheme"_s, this);
    // A value without a preference returns to the appearance found at start, not to the last one
    // applied. A variant that holds no number reads as 0 and does the same.
    connect(scheme, &PortalSetting::valueChanged, this,
        [this](const QVariant& value) { apply(fromColorScheme(value.toUInt()).value_or(m_paletteAppearance)); });
}

std::optional<Theme::Appearance> DesktopAppearance::fromColorScheme(uint value)
{
    switch (value) {
    case 1:
        return Theme::Appearance::dark;
    case 2:
        return Theme::Appearance::light;
    default:
        return std::nullopt;
    }
}

void DesktopAppearance::apply(Theme::Appearance appearance)
{
    const bool change = appearance != m_current;
    m_current = appearance;
    // Set even when the appearance is unchanged, so the first call replaces the platform's colours
    // with the theme's.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setPalette(Theme::qtPalette(appearance));
    if (change)
        emit changed(appearance);
}

namespace Theme {

QPalette qtPalette(Appearance a)
{
    QPalette p;
    const QColor paperColor = color(paper, a);
    const QColor inkColor = color(ink, a);
    const QColor panelColor = color(panel, a);
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, paperColor);
        p.setColor(group, QPalette::WindowText, disabled ? color(ink3, a) : inkColor);
        p.setColor(group, QPalette::Base, panelColor);
        p.setColor(group, QPalette::AlternateBase, color(panelSunk, a));
        p.setColor(group, QPalette::Text, disabled ? color(ink3, a) : inkColor);
        p.setColor(group, QPalette::PlaceholderText, color(ink3, a));
        p.setColor(group, QPalette::Button, panelColor);
        p.setColor(group, QPalette::ButtonText, disabled ? color(ink3, a) : inkColor);
        p.setColor(group, QPalette::BrightText, color(brick, a));
        p.setColor(group, QPalette::Highlight, color(tin, a));
        p.setColor(group, QPalette::HighlightedText, a == Appearance::dark ? paperColor : color(onTin, a));
        p.setColor(group, QPalette::Link, color(tin, a));
        p.setColor(group, QPalette::ToolTipBase, color(tinDeep, a));
        p.setColor(group, QPalette::ToolTipText, color(onTin, a));
        // Fusion draws frames and bevels from these.
        p.setColor(group, QPalette::Light, a == Appearance::dark ? panelColor.lighter(130) : Qt::white);
        p.setColor(group, QPalette::Midlight, panelColor);
        // A factor under 100 makes darker() lighten: 80 raises the colour's value by a quarter,
        // while 115 lowers it to about 87%.
        p.setColor(group, QPalette::Mid, paperColor.darker(a == Appearance::dark ? 80 : 115));
        p.setColor(group, QPalette::Dark, paperColor.darker(a == Appearance::dark ? 60 : 140));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    return p;
}

void forceAppearance(QWidget* window, std::optional<Appearance> appearance)
{
    if (!window)
        return;
    if (appearance) {
        // Set before the palette, whose change event is sent at once, so a handler finds the new
        // value.
        window->setProperty(kForcedProperty, int(*appearance));
        window->setPalette(qtPalette(*appearance));
    } else {
        // An invalid variant removes the property, and a default palette lets the window inherit
        // again.
        window->setProperty(kForcedProperty, QVariant());
        window->setPalette(QPalette());
    }
}

} // namespace Theme
