#pragma once

// The run's own: the seed of each sequence, how long the run goes on, the command that replays a
// sequence, and what a crash prints.

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <csignal>
#include <optional>
#include <string>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace WaysIn {

// A seed well mixed from another (a step of SplitMix64): each sequence's from the run's and its place.
quint64 mixed(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The seconds asked for by the flag or the environment, none when neither asks.
std::optional<int> secondsAsked()
{
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(u"--ways-in-seconds="_s))
            return argument.section(u'=', 1).toInt();
    }
    if (qEnvironmentVariableIsSet("VORRA_WAYS_IN_SECONDS"))
        return qEnvironmentVariableIntValue("VORRA_WAYS_IN_SECONDS");
    return std::nullopt;
}

// The command that runs the one sequence again, from the build folder the test program lies in.
QString replayCommand(quint64 one)
{
    const QString only = qEnvironmentVariable("VORRA_WAYS_IN_ONLY");
    const QString build = QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/.."_s);
    return u"VORRA_WAYS_IN_REPLAY="_s + QString::number(one)
        + (only.isEmpty() ? QString() : u" VORRA_WAYS_IN_ONLY='"_s + only + u"'"_s) + u" ctest --test-dir "_s + build
        + u" -R '^ways-in-at-random$' --output-on-failure"_s;
}

// What a crash prints: the sequence under way and how to replay it, written out as it goes, since a
// crashing program can only write what is ready.
std::string& crashNote()
{
    static std::string note;
    return note;
}

void tellCrash(int signal)
{
    const std::string& note = crashNote();
    if (!note.empty())
        (void)!write(STDERR_FILENO, note.data(), note.size());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace WaysIn

} // namespace
