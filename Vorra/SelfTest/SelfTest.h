#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The end-to-end self-test, started when VORRA_SELFTEST_DIR is set: it drives the one application
// model through its scenarios in a scratch library, prints one PASS or FAIL line per check, writes
// "report.txt" into the scratch folder and ends the program with 0 when every check passed, else 1.
namespace SelfTest {

// Runs the whole self-test on the main thread. Returns only by ending the process.
void run();

// Records one check: "PASS name", or "FAIL name" followed by " — detail" when the detail (asked
// only of a failed check) is not empty. The line is kept and printed at once.
void check(const QString& name, bool passed, const std::function<QString()>& detail = {});

// Prints the summary, writes the report into the folder and ends the process at once, without the
// application's own quitting (no save on quit): status 0 when every check passed, else 1.
[[noreturn]] void finish(const QString& folder);

// Every line recorded so far, and the number of failed checks.
const QStringList& lines();
int failures();

// The forms of the report, kept apart so that they can be checked on their own.
QString checkLine(const QString& name, bool passed, const QString& detail);
QString summaryLine(const QStringList& lines, int failures);
// The lines joined by line feeds, with no line feed after the last.
QString reportText(const QStringList& lines);

} // namespace SelfTest
