#pragma once

#include <QString>

// The screenshot mode, started when VORRA_SNAPSHOT_DIR is set: it builds its own temporary sample
// library, renders every screen in light and dark into the folder, and quits.
namespace Snapshotter {
void run(const QString& folder);
}
