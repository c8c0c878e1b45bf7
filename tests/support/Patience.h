#pragma once

// How long a test waits for what it checks (a window shown, a thread's answer, the focus arriving,
// a program started or ended): long enough that a machine starved by other work makes a test
// slower, never red. A wait that runs out is taken for a hang, so nothing ever waits this long on a
// working build. The one patience of every check: the shell checks (patience.sh) and the Python
// ones (accessibility-bus.py, display-keeps-connections.py) read it from this line.
inline constexpr int kPatientMs = 120'000;
