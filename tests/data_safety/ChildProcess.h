#pragma once

#include <QByteArray>
#include <QStringList>

#include <sys/types.h>

// A program the test starts, talks to through its standard input and output, and may kill.
class ChildProcess {
public:
    // `command` is the program and its arguments; `environment` adds "NAME=value" entries to ours.
    explicit ChildProcess(const QStringList& command, const QStringList& environment = {});
    ~ChildProcess();  // kills a child that still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const;
    // Waits up to `timeoutMs` for an output line that starts with `prefix`; returns it, or "" when
    // none came (timeout or end of output).
    QByteArray WaitForLine(const QByteArray& prefix, int timeoutMs);
    // The same for the first line that starts with any of `prefixes`.
    QByteArray WaitForLine(const QList<QByteArray>& prefixes, int timeoutMs);
    void SendLine(const QByteArray& line);
    void Kill();
    // Waits for the end and returns the wait status.
    int Wait();
    // All output read so far (after Wait: all of it).
    const QByteArray& Output() const;

private:
    bool ReadSome(int timeoutMs);

    pid_t FPid = -1;
    int FOutput = -1;
    int FInput = -1;
    QByteArray FRead;
    qsizetype FScanned = 0;
    int FStatus = -1;
};
