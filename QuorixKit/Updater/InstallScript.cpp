/*
 * Hands the installation over to a shell process that can outlive the application. `launch` copies
 * the embedded script to a temporary file, builds its arguments and starts it detached. The file
 * is not removed automatically, because the shell still needs it after `launch` has returned.
 */
#include "InstallScript.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace InstallScript {

QString text()
{
    QFile script(u":/quorix/install-update.sh"_s);
    // A failed open leaves the text empty, which `writeTemporary` turns into a failure.
    script.open(QIODevice::ReadOnly);
    return QString::fromUtf8(script.readAll());
}

QString writeTemporary()
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(u"quorix-update-XXXXXX.sh"_s));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QByteArray script = text().toUtf8();
    // Writes are buffered, so `flush` is needed to bring an error such as a full disk to light
    // before the name is handed out.
    if (script.isEmpty() || file.write(script) != script.size() || !file.flush()) {
        file.remove();
        return {};
    }
    return file.fileName();
}

QStringList arguments(const QString& scriptPath, qint64 pid, const QString& staged, const QString& destination,
    bool relaunch, const QString& program)
{
    return { scriptPath, QString::number(pid), staged, destination, relaunch ? u"1"_s : u"0"_s, program };
}

bool launch(qint64 pid, const QString& staged, const QString& destination, bool relaunch, const QString& program)
{
    const QString script = writeTemporary();
    if (script.isEmpty())
        return false;
    QProcess process;
    process.setProgram(u"/bin/sh"_s);
    process.setArguments(arguments(script, pid, staged, destination, relaunch, program));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A fixed folder, so the script does not depend on the application's working folder, which may
    // lie inside the one being replaced.
    process.setWorkingDirectory(u"/"_s);
    // A session of its own, so the end of the application's terminal session does not end it too.
    process.setChildProcessModifier([] { ::setsid(); });
    if (!process.startDetached()) {
        // No process has taken the script over, so it is deleted here.
        QFile::remove(script);
        return false;
    }
    return true;
}

} // namespace InstallScript
