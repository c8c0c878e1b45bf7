#pragma once

#include "Theme.h"

#include <QObject>

class QDBusConnection;

// The desktop's light or dark preference: the XDG settings portal's "color-scheme" of
// "org.freedesktop.appearance" when a session bus offers it (followed live), else the lightness of
// the window colour of the palette the platform gave the application at start.
class DesktopAppearance : public QObject {
    Q_OBJECT
public:
    // The application's, on the session bus.
    static DesktopAppearance& shared();
    // Follows the portal on the given bus and applies each change to the application's palette.
    explicit DesktopAppearance(const QDBusConnection& bus, QObject* parent = nullptr);

    Theme::Appearance current() const { return m_current; }
    // Applies an appearance to the application's palette, as a desktop change would.
    void apply(Theme::Appearance appearance);

    // The portal's value: 1 prefers dark, 2 prefers light, 0 (no preference) leaves the palette's.
    static std::optional<Theme::Appearance> fromColorScheme(uint value);

signals:
    void changed(Theme::Appearance appearance);

private:
    Theme::Appearance m_paletteAppearance = Theme::Appearance::light;
    Theme::Appearance m_current = Theme::Appearance::light;
};
