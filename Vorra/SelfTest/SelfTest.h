#pragma once

// The end-to-end self-test, started when VORRA_SELFTEST_DIR is set: it reads the variable itself,
// drives the application model through its scenarios in a scratch library, writes its report and
// ends the program with 0 when every check passed, else 1.
namespace SelfTest {
void run();
}
