#include "QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {
int pipeEnds[2] = { -1, -1 };
bool hangUpCaught = false;

void handler(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(pipeEnds[0], &number, 1);
    errno = saved;
}

bool install(int signal, void (*action)(int))
{
    struct sigaction what = {};
    what.sa_handler = action;
    sigemptyset(&what.sa_mask);
    what.sa_flags = SA_RESTART;
    return ::sigaction(signal, &what, nullptr) == 0;
}
} // namespace

void QuitSignals::catchEarly()
{
    if (pipeEnds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    // The handler must never block, even when many signals arrive at once.
    ::fcntl(pipeEnds[0], F_SETFL, ::fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    install(SIGTERM, handler);
    install(SIGINT, handler);
    // The terminal the program was started from closed; unless it was started to outlive its
    // terminal (nohup), which leaves the hang-up ignored.
    struct sigaction hangUp = {};
    if (::sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        hangUpCaught = install(SIGHUP, handler);
}

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    catchEarly();
    if (pipeEnds[1] < 0)
        return;
    // What arrived before this watcher waits in the pipe and is read on the loop's first turn.
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    install(SIGTERM, SIG_DFL);
    install(SIGINT, SIG_DFL);
    if (std::exchange(hangUpCaught, false))
        install(SIGHUP, SIG_DFL);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::readPipe()
{
    unsigned char number = 0;
    if (::read(pipeEnds[1], &number, 1) == 1)
        emit received(number);
}
