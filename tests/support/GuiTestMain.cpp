#include "PinnedEnvironment.h"

#include "Theme/Appearance.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    pinTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vorra"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorra"));
    // The user's own settings and data folders are never touched by a test.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    Theme::setUpApplication();
    return RUN_ALL_TESTS();
}
