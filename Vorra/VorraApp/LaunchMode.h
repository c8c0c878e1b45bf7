#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How a run of the program goes, decided once at launch from the environment: the screenshot mode
// when VORRA_SNAPSHOT_DIR is present (even empty), else the self-test when VORRA_SELFTEST_DIR is
// present, else the books in the main window.
enum class LaunchMode { snapshot, selfTest, normal };

LaunchMode launchMode(const QProcessEnvironment& environment);

// The files named on the command line (the desktop's "Open With" passes paths or file URLs), as
// absolute paths; options and anything that is not a local file are left out.
QStringList openedFiles(const QStringList& arguments, const QString& workingFolder);
