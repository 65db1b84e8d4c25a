/* Preloaded into a test process (LD_PRELOAD), makes one chosen file call fail the way a full disk,
 * a failing drive or a missing permission does, or kills the process right there.
 *
 * It does nothing until the test arms it through fault_shim_arm (looked up with dlsym, see
 * FaultShim.h). Once armed it counts the calls below that touch a path under the armed folder, in
 * order, and acts on the chosen one. A count-only arming (nth 0) lists the calls of an operation,
 * so that a test can then fail or kill each of them in turn.
 *
 * Calls on pipes, terminals and sockets are never counted: the test's own output and the event
 * loop's wake-ups are no file I/O. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { FAULT_FAIL = 0, FAULT_KILL_BEFORE = 1, FAULT_KILL_AFTER = 2 };

static struct {
    int armed;
    char call[32]; /* "*" for every call */
    char folder[PATH_MAX];
    long nth;      /* 1-based among the counted calls; 0 only counts */
    int error;
    int action;
    long count;
    int fired;
    char trace[1 << 16];
    size_t traceLength;
} shim;

/* The next definition of a call in the lookup order: the C library's. */
#define REAL(name) ((union { void* object; __typeof__(&name) function; }){dlsym(RTLD_NEXT, #name)}.function)

static void PathOfFd(int fd, char* path, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, size - 1);
    path[length > 0 ? (size_t)length : 0] = '\0';
}

static void PathAt(int dirFd, const char* name, char* path, size_t size)
{
    if (name[0] == '/' || dirFd == AT_FDCWD) {
        snprintf(path, size, "%s", name);
        return;
    }
    char folder[PATH_MAX];
    PathOfFd(dirFd, folder, sizeof folder);
    snprintf(path, size, "%s/%s", folder, name);
}

static int IsFileFd(int fd)
{
    struct stat info;
    return fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
}

static void Trace(const char* call, const char* path)
{
    const int written = snprintf(shim.trace + shim.traceLength, sizeof shim.trace - shim.traceLength, "%s %s\n",
                                 call, path);
    if (written > 0 && shim.traceLength + (size_t)written < sizeof shim.trace)
        shim.traceLength += (size_t)written;
}

/* Counts the call when it is one the test watches; returns the action to take (-1: none). */
static int Watch(const char* call, const char* path)
{
    if (!shim.armed || strncmp(path, shim.folder, strlen(shim.folder)) != 0)
        return -1;
    if (strcmp(shim.call, "*") != 0 && strcmp(shim.call, call) != 0)
        return -1;
    ++shim.count;
    Trace(call, path);
    if (shim.count != shim.nth)
        return -1;
    shim.fired = 1;
    if (shim.action == FAULT_KILL_BEFORE)
        raise(SIGKILL);
    return shim.action;
}

static int WatchFd(const char* call, int fd)
{
    if (!shim.armed || !IsFileFd(fd))
        return -1;
    char path[PATH_MAX];
    PathOfFd(fd, path, sizeof path);
    return Watch(call, path);
}

static int WatchAt(const char* call, int dirFd, const char* name)
{
    if (!shim.armed)
        return -1;
    char path[2 * PATH_MAX];
    PathAt(dirFd, name, path, sizeof path);
    return Watch(call, path);
}

static long Fail(void)
{
    errno = shim.error;
    return -1;
}

/* Runs after the real call: kills when asked to kill after it. */
static long After(int action, long result)
{
    if (action == FAULT_KILL_AFTER)
        raise(SIGKILL);
    return result;
}

void fault_shim_arm(const char* call, const char* folder, long nth, int error, int action)
{
    snprintf(shim.call, sizeof shim.call, "%s", call);
    snprintf(shim.folder, sizeof shim.folder, "%s", folder);
    shim.nth = nth;
    shim.error = error;
    shim.action = action;
    shim.count = 0;
    shim.fired = 0;
    shim.traceLength = 0;
    shim.trace[0] = '\0';
    shim.armed = 1;
}

void fault_shim_disarm(void)
{
    shim.armed = 0;
}

long fault_shim_count(void)
{
    return shim.count;
}

int fault_shim_fired(void)
{
    return shim.fired;
}

const char* fault_shim_trace(void)
{
    return shim.trace;
}

static mode_t ModeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(arguments, unsigned) : 0;
}

#define DEFINE_OPEN(name)                                                                                        \
    int name(const char* path, int flags, ...)                                                                 \
    {                                                                                                          \
        va_list arguments;                                                                                     \
        va_start(arguments, flags);                                                                            \
        const mode_t mode = ModeArgument(flags, arguments);                                                    \
        va_end(arguments);                                                                                     \
        const int action = WatchAt(#name, AT_FDCWD, path);                                                    \
        return action == FAULT_FAIL ? (int)Fail() : (int)After(action, REAL(name)(path, flags, mode));       \
    }

#define DEFINE_OPENAT(name)                                                                                      \
    int name(int dirFd, const char* path, int flags, ...)                                                      \
    {                                                                                                          \
        va_list arguments;                                                                                     \
        va_start(arguments, flags);                                                                            \
        const mode_t mode = ModeArgument(flags, arguments);                                                    \
        va_end(arguments);                                                                                     \
        const int action = WatchAt(#name, dirFd, path);                                                       \
        return action == FAULT_FAIL ? (int)Fail() : (int)After(action, REAL(name)(dirFd, path, flags, mode)); \
    }

DEFINE_OPEN(open)
DEFINE_OPEN(open64)
DEFINE_OPENAT(openat)
DEFINE_OPENAT(openat64)

ssize_t write(int fd, const void* data, size_t size)
{
    const int action = WatchFd("write", fd);
    return action == FAULT_FAIL ? Fail() : After(action, REAL(write)(fd, data, size));
}

int fsync(int fd)
{
    const int action = WatchFd("fsync", fd);
    return action == FAULT_FAIL ? (int)Fail() : (int)After(action, REAL(fsync)(fd));
}

int fdatasync(int fd)
{
    const int action = WatchFd("fdatasync", fd);
    return action == FAULT_FAIL ? (int)Fail() : (int)After(action, REAL(fdatasync)(fd));
}

int fchmod(int fd, mode_t mode)
{
    const int action = WatchFd("fchmod", fd);
    return action == FAULT_FAIL ? (int)Fail() : (int)After(action, REAL(fchmod)(fd, mode));
}

int futimens(int fd, const struct timespec times[2])
{
    const int action = WatchFd("futimens", fd);
    return action == FAULT_FAIL ? (int)Fail() : (int)After(action, REAL(futimens)(fd, times));
}

/* A failing close still releases the descriptor, as the kernel's does; it reports a late write error. */
int close(int fd)
{
    const int action = WatchFd("close", fd);
    const int result = REAL(close)(fd);
    return action == FAULT_FAIL ? (int)Fail() : (int)After(action, result);
}

int rename(const char* from, const char* to)
{
    const int action = WatchAt("rename", AT_FDCWD, to);
    return action == FAULT_FAIL ? (int)Fail() : (int)After(action, REAL(rename)(from, to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    const int action = WatchAt("renameat", toDir, to);
    return action == FAULT_FAIL ? (int)Fail() : (int)After(action, REAL(renameat)(fromDir, from, toDir, to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    const int action = WatchAt("renameat2", toDir, to);
    return action == FAULT_FAIL ? (int)Fail()
                                : (int)After(action, REAL(renameat2)(fromDir, from, toDir, to, flags));
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    const int action = WatchAt("linkat", toDir, to);
    return action == FAULT_FAIL ? (int)Fail() : (int)After(action, REAL(linkat)(fromDir, from, toDir, to, flags));
}
