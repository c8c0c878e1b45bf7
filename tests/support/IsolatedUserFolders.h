#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// The user's own settings and data folders are never touched by a test: the application's names
// are Vorra's, the standard paths are the test ones below a home folder of this test program's own
// (test programs run side by side, and the sample books are made beside the default library), and
// the settings live in a folder of their own, for as long as this value lives. Made after the
// application object.
struct IsolatedUserFolders {
    QTemporaryDir settings;
    QTemporaryDir home;
    QByteArray userHome = qgetenv("HOME");

    IsolatedUserFolders()
    {
        qputenv("HOME", home.path().toUtf8());
        QCoreApplication::setOrganizationName(QStringLiteral("Vorra"));
        QCoreApplication::setApplicationName(QStringLiteral("Vorra"));
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    }

    ~IsolatedUserFolders() { qputenv("HOME", userHome); }
};
