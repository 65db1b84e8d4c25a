/*
 * Runs a child program via posix_spawnp with two pipes: what SendLine writes reaches the child's
 * standard input, and ReadSome collects its standard output into one buffer. WaitForLine scans
 * that buffer line by line from FScanned, reading more only when no complete line matches, so each
 * line is looked at once across calls. Wait closes the input, drains output to end of file, then
 * reaps the child and keeps its status; Kill and the destructor check that status to act only on a
 * child not yet reaped.
 */
#include "ChildProcess.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

ChildProcess::ChildProcess(const QStringList& command, const QStringList& environment)
{
    int output[2];
    int input[2];
    // Both pipes are close-on-exec so only the dup2 copies reach the child; a child holding the
    // write end of its own output pipe would keep end of file from ever arriving.
    if (::pipe2(output, O_CLOEXEC) != 0)
        return;
    if (::pipe2(input, O_CLOEXEC) != 0) {
        ::close(output[0]);
        ::close(output[1]);
        return;
    }
    // storage owns the bytes the char* arrays point into, so it must live until the spawn; its
    // first argumentCount entries are the command, the rest our environment followed by the added
    // entries.
    std::vector<QByteArray> storage;
    for (const QString& argument : command)
        storage.push_back(QFile::encodeName(argument));
    const size_t argumentCount = storage.size();
    for (char** entry = environ; *entry; ++entry)
        storage.emplace_back(*entry);
    for (const QString& entry : environment)
        storage.push_back(entry.toLocal8Bit());
    std::vector<char*> arguments;
    std::vector<char*> variables;
    for (size_t i = 0; i < storage.size(); ++i)
        (i < argumentCount ? arguments : variables).push_back(storage[i].data());
    arguments.push_back(nullptr);
    variables.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // On failure FPid is -1, so Started is false and Kill, Wait and the destructor leave the child
    // alone.
    if (::posix_spawnp(&FPid, arguments[0], &actions, nullptr, arguments.data(), variables.data()) != 0)
        FPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    // The child's ends were closed just above, so end of file reaches each side once the other
    // lets go.
    FOutput = output[0];
    FInput = input[1];
}

ChildProcess::~ChildProcess()
{
    // Only a started child not yet reaped is killed and waited for.
    if (FPid > 0 && FStatus == -1) {
        Kill();
        Wait();
    }
    if (FOutput >= 0)
        ::close(FOutput);
    if (FInput >= 0)
        ::close(FInput);
}

bool ChildProcess::Started() const
{
    return FPid > 0;
}

bool ChildProcess::ReadSome(int timeoutMs)
{
    pollfd ready{FOutput, POLLIN, 0};
    // A timeout, a poll error or a read of 0 at end of file all give false, which ends both
    // WaitForLine and Wait's drain loop.
    if (::poll(&ready, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    const ssize_t got = ::read(FOutput, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    FRead.append(buffer, got);
    return true;
}

QByteArray ChildProcess::WaitForLine(const QByteArray& prefix, int timeoutMs)
{
    return WaitForLine(QList<QByteArray>{prefix}, timeoutMs);
}

QByteArray ChildProcess::WaitForLine(const QList<QByteArray>& prefixes, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // A line without its newline yet stays unscanned until more arrives; FScanned also moves
        // past lines that did not match, so a later call never returns them.
        for (qsizetype end; (end = FRead.indexOf('\n', FScanned)) >= 0;) {
            const QByteArray line = FRead.mid(FScanned, end - FScanned);
            FScanned = end + 1;
            for (const QByteArray& prefix : prefixes) {
                if (line.startsWith(prefix))
                    return line;
            }
        }
        // Example: with timeoutMs 500 and 480 ms gone, the next poll waits at most 20 ms.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !ReadSome(int(left)))
            return {};
    }
}

void ChildProcess::SendLine(const QByteArray& line)
{
    const QByteArray text = line + '\n';
    [[maybe_unused]] const ssize_t ignored = ::write(FInput, text.constData(), size_t(text.size()));
}

void ChildProcess::Kill()
{
    if (FPid > 0 && FStatus == -1)
        ::kill(FPid, SIGKILL);
}

int ChildProcess::Wait()
{
    // Repeat calls return the kept status; a child never started gives -1.
    if (FPid <= 0 || FStatus != -1)
        return FStatus;
    ::close(FInput);
    FInput = -1;
    while (ReadSome(-1)) {
    }
    // Retried when a signal interrupts waitpid.
    while (::waitpid(FPid, &FStatus, 0) < 0 && errno == EINTR) {
    }
    return FStatus;
}

const QByteArray& ChildProcess::Output() const
{
    return FRead;
}
