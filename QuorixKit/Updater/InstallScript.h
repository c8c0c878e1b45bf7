#pragma once

#include <QString>
#include <QStringList>

// The small shell script that installs a staged update once the application has ended. It runs as
// an independent process: "/bin/sh" SCRIPT PID SRC DEST RELAUNCH PROGRAM, every path an argument of
// its own, never a command line built from paths. It waits (at most a minute) for process PID to
// end; when DEST holds only what its manifest lists, it copies the staged application folder SRC
// into a work folder it makes beside DEST under a unique name, and swaps the two with renames (the
// old folder is put back when the swap fails). It removes only that work folder, never another
// folder beside DEST, whatever its name. It removes SRC's version folder and, with RELAUNCH "1",
// starts DEST/PROGRAM. It removes itself and always ends with status 0.
namespace InstallScript {

QString text();

// Writes the script to a temporary file and gives its path, or an empty text when it could not.
QString writeTemporary();

// The arguments of "/bin/sh" for running the script at `scriptPath`.
QStringList arguments(const QString& scriptPath, qint64 pid, const QString& staged, const QString& destination,
    bool relaunch, const QString& program);

// Writes the script and starts it detached, its output sent nowhere; false when it could not start.
bool launch(qint64 pid, const QString& staged, const QString& destination, bool relaunch, const QString& program);

} // namespace InstallScript
