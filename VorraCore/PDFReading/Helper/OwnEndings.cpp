#include "OwnEndings.h"

#include "PDFReading/PDFReaderExit.h"

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace OwnEndings {

namespace {

// The signals a reading raises on itself, or the system raises for it.
constexpr int kOwnSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGXCPU };

alignas(16) char g_stack[64 * 1024];

// Ends the process by the system call itself. The signal may have come in the middle of an
// allocation, its lock held: nothing that allocates or locks may run now, and the bookkeeping an
// address-checking build runs before any call that never returns (`_exit` among them) does both,
// which had left the helper asleep on that lock for good.
void exitNow(int code)
{
    ::syscall(SYS_exit_group, code);
}

void ended(int number, siginfo_t* info, void*)
{
    // Raised by the system for this process (si_code above zero: a fault, the processor time), or
    // by the process itself (an abort).
    if (info->si_code > 0 || info->si_pid == ::getpid()) {
        exitNow(number == SIGXCPU ? PDFReaderExit::outOfTime : PDFReaderExit::failed);
        return;
    }
    // Sent by another process: ended as the signal ends any program, once this handler returns.
    ::signal(number, SIG_DFL);
    ::raise(number);
}

} // namespace

void install()
{
    stack_t stack {};
    stack.ss_sp = g_stack;
    stack.ss_size = sizeof g_stack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action { };
    action.sa_sigaction = ended;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int number : kOwnSignals)
        ::sigaction(number, &action, nullptr);
}

} // namespace OwnEndings
