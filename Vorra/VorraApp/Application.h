#pragma once

#include <functional>

class AppDelegate;

// The program: the application object, the look, one running program per user and library
// folder, quitting on SIGTERM, SIGINT and SIGHUP, and the launch. Returns the exit status.
namespace VorraApplication {

struct Options {
    // Called once the launch has run (the benchmarks watch the window from here).
    std::function<void(AppDelegate& delegate)> launched;
};

int run(int argc, char** argv, const Options& options = {});

} // namespace VorraApplication
