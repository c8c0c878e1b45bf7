#include "SelfTest.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

// Not built yet: says so and ends the program with a failure.
void SelfTest::run()
{
    std::fputs("The self-test is not available in this build.\n", stderr);
    QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
}
