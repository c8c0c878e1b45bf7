#pragma once

// How long a test waits for what it checks (a window shown, a thread's answer, the focus arriving):
// long enough that a starved machine makes a test slower, never red. A wait that times out is a
// fault, so nothing ever waits this long on a working build.
inline constexpr int kPatientMs = 30000;
