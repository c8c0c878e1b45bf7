#pragma once

#include <QString>

namespace UpdateFixtures {

// Runs the install script to its end as the application starts it, for the process `pid` (one that
// has ended when 0), with $VORRA_TEST_MARKER set to `marker`. False when the script did not end
// within ten seconds with status 0, or did not remove itself.
bool runInstallScript(
    const QString& staged, const QString& destination, bool relaunch, const QString& marker, qint64 pid = 0);

} // namespace UpdateFixtures
