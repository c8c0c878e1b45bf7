/*
 * Blocks the caller in a nested event loop; 0.8 becomes 800 ms.
 */
#include "SnapshotWait.h"

#include <QEventLoop>
#include <QTimer>

#include <cmath>

void SnapshotWait::seconds(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(std::lround(seconds * 1000)), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
