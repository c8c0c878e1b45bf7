#pragma once

// Waits with the event loop running, so the windows lay themselves out and draw meanwhile.
namespace SnapshotWait {
void seconds(double seconds);
}
