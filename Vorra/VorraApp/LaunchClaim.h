#pragma once

#include <QStringList>

class AppModel;

// A launch in the normal mode either takes the books of its library folder or hands its files to
// the program that holds them, before it draws anything: whoever takes the books' lock first keeps
// them, and only that program listens for later launches.
namespace LaunchClaim {

enum class Outcome {
    // This program holds the books (or nobody can: the folder takes no lock), and goes on.
    taken,
    // The program that holds the books took the files; this launch ends.
    handedOver,
    // Another program holds the books and took nothing (it is on another computer, did not answer,
    // or did not end in time after setting out to quit): this one comes up waiting for them, and
    // takes them once the other lets go.
    notHandedOver,
};

// A program that has just taken the books listens a moment later: the launch keeps trying for up
// to `patienceMs`, and takes the books itself should they come free meanwhile. A program on its way
// out takes no files: the launch waits up to `leavingPatienceMs` for it to end, and then takes the
// books.
Outcome claim(AppModel& model, const QStringList& files, int patienceMs = 3000, int leavingPatienceMs = 20000);

} // namespace LaunchClaim
