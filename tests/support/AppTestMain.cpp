#include "PinnedEnvironment.h"

#include "Theme/Appearance.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The shell's tests: widgets offscreen, and the user's own settings and data never touched.
int main(int argc, char** argv)
{
    pinTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vorra"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorra"));
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    Theme::setUpApplication();
    return RUN_ALL_TESTS();
}
