/*
 * Reads the run's mode from the environment, where the snapshot variable wins if both are set, and
 * turns command-line arguments into clean absolute paths without checking that the files exist.
 */
#include "LaunchMode.h"

#include <QDir>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

LaunchMode launchMode(const QProcessEnvironment& environment)
{
    if (environment.contains(u"VORRA_SNAPSHOT_DIR"_s))
        return LaunchMode::snapshot;
    if (environment.contains(u"VORRA_SELFTEST_DIR"_s))
        return LaunchMode::selfTest;
    return LaunchMode::normal;
}

QStringList openedFiles(const QStringList& arguments, const QString& workingFolder)
{
    QStringList files;
    const QDir here(workingFolder);
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(u'-'))
            continue;
        if (argument.startsWith(u"file:"_s)) {
            const QUrl url(argument);
            if (url.isLocalFile())
                files.append(QDir::cleanPath(url.toLocalFile()));
            continue;
        }
        if (argument.contains(u"://"_s))
            continue;
        // From /home/u, docs/../a.pdf becomes /home/u/a.pdf.
        files.append(QDir::cleanPath(here.absoluteFilePath(argument)));
    }
    return files;
}
