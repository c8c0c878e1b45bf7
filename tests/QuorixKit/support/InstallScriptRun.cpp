/*
 * Starts the install script through the shell with a chosen process id and judges the run by its
 * exit and by the script file being gone.
 */
#include "InstallScriptRun.h"

#include "Updater/InstallScript.h"
#include "support/Patience.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace UpdateFixtures {

bool runInstallScript(
    const QString& staged, const QString& destination, bool relaunch, const QString& marker, qint64 pid)
{
    if (pid <= 0) {
        // A child that has already ended plays the application, so the script has nothing to wait
        // for. QProcess reports 0 once its process is no longer running, and 999'999 is used then.
        QProcess ended;
        ended.start(u"/bin/true"_s);
        ended.waitForFinished();
        pid = ended.processId() > 0 ? ended.processId() : 999'999;
    }
    const QString script = InstallScript::writeTemporary();
    if (script.isEmpty())
        return false;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"VORRA_TEST_MARKER"_s, marker);
    process.setProcessEnvironment(environment);
    process.start(u"/bin/sh"_s, InstallScript::arguments(script, pid, staged, destination, relaunch, u"Vorra"_s));
    // The event loop turns meanwhile, so the test's own child processes are seen to end.
    return QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, kPatientMs)
        && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && !QFileInfo::exists(script);
}

} // namespace UpdateFixtures
