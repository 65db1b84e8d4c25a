/*
 * A SIGTERM handler writes a byte into a non-blocking pipe, a QSocketNotifier on the pipe's read
 * end wakes the event loop, and onPipeReadable then emits terminationRequested. On Windows nothing
 * is installed.
 */
#include "uTerminationSignal.h"

#include <QSocketNotifier>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
int wakeUpPipe[2] = {-1, -1};

void OnTerminate(int)
{
    // Only async-signal-safe calls here. Restoring the default first makes a second SIGTERM final.
    std::signal(SIGTERM, SIG_DFL);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeUpPipe[1], &byte, 1);
}
#endif

} // namespace

TerminationSignal::TerminationSignal(QObject* parent)
    : QObject(parent)
{
#ifndef _WIN32
    // If the pipe cannot be made, FNotifier stays null, no handler is installed and the destructor
    // does nothing. O_CLOEXEC keeps the pipe out of programs started later.
    if (pipe2(wakeUpPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    FNotifier = new QSocketNotifier(wakeUpPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TerminationSignal::onPipeReadable);
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

TerminationSignal::~TerminationSignal()
{
#ifndef _WIN32
    if (!FNotifier)
        return;
    std::signal(SIGTERM, SIG_DFL);
    close(wakeUpPipe[0]);
    close(wakeUpPipe[1]);
    wakeUpPipe[0] = wakeUpPipe[1] = -1;
#endif
}

void TerminationSignal::onPipeReadable()
{
#ifndef _WIN32
    char byte = 0;
    // Non-blocking reads drain every queued byte, then stop.
    while (read(wakeUpPipe[0], &byte, 1) > 0) {
    }
#endif
    emit terminationRequested();
}
