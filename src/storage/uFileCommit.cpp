/*
 * Replaces files so that readers see either the old or the whole new content: the content goes to
 * a temporary file in the target's folder, is flushed to disk and is then renamed over the target.
 * WriteFileAtomically passes content through TCommitSink, which gathers small writes in a buffer
 * that WriteAll drains; CopyFileAtomically streams another file and keeps its modification time.
 * On POSIX systems CommitFile first tries an unnamed O_TMPFILE file and falls back to a named one,
 * and each commit removes temp files that earlier commits left behind. On Windows a named temp
 * file and MoveFileExW do the same. ReadWholeFile loads a file into one buffer and reports a
 * missing file as false rather than throwing.
 */
#include "uFileCommit.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <ctime>
#endif

namespace {

// Uses the generic category, so `error` is an errno value; the message reads like: Cannot write
// "path".
[[noreturn]] void ThrowFileError(int error, const std::string& what, const std::string& path)
{
    throw std::system_error(error, std::generic_category(), what + " \"" + path + "\"");
}

// Temp names are a dot, the target name, this marker and kTempSuffixLength random characters;
// IsOurTempName depends on that exact length.
constexpr std::string_view kTempMarker = ".tmp-";
constexpr size_t kTempSuffixLength = 6;

std::string RandomSuffix()
{
    // sizeof counts the terminating null, so the top index is sizeof - 2: 61, the last of the 62
    // characters.
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator per thread, seeded once, so threads need no lock to draw suffixes.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string suffix(kTempSuffixLength, ' ');
    for (char& c : suffix)
        c = kAlphabet[pick(generator)];
    return suffix;
}

} // namespace

TCommitSink::TCommitSink(TDrain drain) : FDrain(std::move(drain))
{
}

// FUsed is reset before the drain runs, so a drain that throws leaves the sink empty instead of
// holding bytes it would hand out again.
void TCommitSink::Flush()
{
    if (FUsed == 0)
        return;
    const size_t used = FUsed;
    FUsed = 0;
    FDrain(std::string_view(FBuffer.get(), used));
}

// Whatever is buffered goes out first so order is kept; a chunk of at least kBufferSize bytes
// bypasses the buffer entirely.
void TCommitSink::Spill(std::string_view bytes)
{
    Flush();
    if (bytes.size() >= kBufferSize) {
        FDrain(bytes);
        return;
    }
    // Growing with the content spares small files the whole buffer (which sanitizers make costly).
    if (FCapacity < kBufferSize) {
        // The first growth gives max(kFirstBufferSize, bytes.size()), each later one at least
        // doubles, capped at kBufferSize; bytes.size() is below kBufferSize here, so the copy
        // fits, and the old buffer was flushed, so replacing it loses nothing.
        FCapacity = std::min(kBufferSize, std::max({2 * FCapacity, kFirstBufferSize, bytes.size()}));
        FBuffer = std::make_unique_for_overwrite<char[]>(FCapacity);
    }
    std::copy(bytes.begin(), bytes.end(), FBuffer.get());
    FUsed = bytes.size();
}

#ifdef _WIN32

namespace {

// The first call only measures the UTF-16 length, the second fills a string of that size.
std::wstring Wide(const std::string& utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

// GetLastError codes belong to the system category, not errno.
[[noreturn]] void ThrowLastError(const std::string& what, const std::string& path)
{
    throw std::system_error(int(GetLastError()), std::system_category(), what + " \"" + path + "\"");
}

class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle) : FHandle(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle()
    {
        if (Valid())
            CloseHandle(FHandle);
    }
    HANDLE Get() const { return FHandle; }
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE; }
    // Closes now so that a failing close is seen.
    bool Close()
    {
        const bool closed = CloseHandle(FHandle) != 0;
        FHandle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE FHandle;
};

using TFileHandle = HANDLE;
using TFileTime = FILETIME;
using THandleWriter = std::function<void(TFileHandle)>;
// WriteFile and ReadFile take DWORD counts, so each transfer is capped at 1 GiB.
constexpr DWORD kMaxTransfer = 1u << 30;

void WriteAll(HANDLE file, std::string_view bytes, const std::string& path)
{
    for (size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        const DWORD wanted = DWORD(std::min<size_t>(bytes.size() - done, kMaxTransfer));
        if (!WriteFile(file, bytes.data() + done, wanted, &written, nullptr))
            ThrowLastError("Cannot write", path);
        // A call that succeeds but writes nothing would loop forever, so it is reported as a write
        // fault.
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            ThrowLastError("Cannot write", path);
        }
        done += written;
    }
}

// Removes the temp file unless the commit went through.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (!FName.empty())
            DeleteFileW(FName.c_str());
    }
    void Set(std::wstring name) { FName = std::move(name); }
    const std::wstring& Name() const { return FName; }
    void Release() { FName.clear(); }

private:
    std::wstring FName;
};

// CREATE_NEW refuses an existing name, so a name collision fails the commit instead of overwriting
// another file; share mode 0 keeps others out while the file is written.
void CommitFile(const std::string& path, const THandleWriter& writeContent, const TFileTime* modified)
{
    const std::wstring target = Wide(path);
    const std::wstring tempName = target + Wide(std::string(kTempMarker) + RandomSuffix());
    // Declared before the handle, which must be closed before the file can be deleted.
    TempFile temp;
    UniqueHandle file(
        CreateFileW(tempName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        ThrowLastError("Cannot create a temporary file for", path);
    temp.Set(tempName);
    writeContent(file.Get());
    // The time is set after the content, because writing would change it again.
    if (modified && !SetFileTime(file.Get(), nullptr, nullptr, modified))
        ThrowLastError("Cannot write", path);
    if (!FlushFileBuffers(file.Get()) || !file.Close())
        ThrowLastError("Cannot write", path);
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has been flushed to disk.
    if (!MoveFileExW(temp.Name().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ThrowLastError("Cannot write", path);
    // From here the temp name is the target, so the destructor must not delete it.
    temp.Release();
}

// The file a copy is taken from, open for reading, with its modification time.
class TSourceFile {
public:
    explicit TSourceFile(const std::string& path)
        : FPath(path), FFile(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        if (!FFile.Valid()) {
            const DWORD error = GetLastError();
            // A missing source maps to ENOENT on both platforms, so callers can tell it apart from
            // other read errors.
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                ThrowFileError(ENOENT, "Cannot copy", path);
            ThrowLastError("Cannot read", path);
        }
        LARGE_INTEGER size;
        if (!GetFileTime(FFile.Get(), nullptr, nullptr, &FModified) || !GetFileSizeEx(FFile.Get(), &size))
            ThrowLastError("Cannot read", path);
        FSize = uint64_t(size.QuadPart);
    }

    // Up to `size` bytes from `offset` on; 0 at the end.
    size_t ReadAt(char* buffer, size_t size, uint64_t offset) const
    {
        // OVERLAPPED carries the offset, so each read is positioned and does not depend on a
        // shared file pointer.
        OVERLAPPED position{};
        position.Offset = DWORD(offset);
        position.OffsetHigh = DWORD(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(FFile.Get(), buffer, DWORD(std::min<size_t>(size, kMaxTransfer)), &got, &position)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                return 0;
            ThrowLastError("Cannot read", FPath);
        }
        return got;
    }

    const TFileTime& Modified() const { return FModified; }
    uint64_t Size() const { return FSize; }

private:
    std::string FPath;
    UniqueHandle FFile;
    FILETIME FModified{};
    uint64_t FSize = 0;
};

} // namespace

bool ReadWholeFile(const std::string& path, TFileContent& content)
{
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return false;
        ThrowLastError("Cannot read", path);
    }
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) != 0;
    // If the size is unknown the buffer is empty, the loop is skipped and the error is thrown
    // below.
    auto data = std::make_unique_for_overwrite<char[]>(ok ? size_t(size.QuadPart) : 0);
    size_t done = 0;
    while (ok && done < size_t(size.QuadPart)) {
        DWORD chunk = 0;
        const DWORD wanted = DWORD(std::min<size_t>(size_t(size.QuadPart) - done, 1u << 30));
        // A read that returns no bytes before the expected size (the file shrank) counts as a
        // failure.
        ok = ReadFile(file, data.get() + done, wanted, &chunk, nullptr) && chunk > 0;
        done += chunk;
    }
    // Taken before CloseHandle, which can overwrite the last error.
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok) {
        SetLastError(error);
        ThrowLastError("Cannot read", path);
    }
    content.data = std::move(data);
    content.size = done;
    return true;
}

// Windows commits never use unnamed temp files, so the setting is ignored.
void SetUnnamedTempFilesAllowed(bool)
{
}

bool RegularFileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

#else

namespace {

// Temp files left by a crash are removed by a later commit: at once when no commit holds their lock
// (see HoldTempLock), else once they are this old; younger locked ones belong to another process
// committing the same file right now.
constexpr time_t kStaleTempAgeSeconds = 60;

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : FFd(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    int Get() const { return FFd; }
    // Closes now so that a failing close (delayed write error) is seen; returns errno or 0.
    int Close()
    {
        const int result = ::close(FFd);
        FFd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int FFd;
};

struct TTarget {
    std::string folder; // "" for the current folder
    std::string name;
};

// The folder keeps its trailing slash so that folder + name rebuilds the path: "a/b.ini" gives
// {"a/", "b.ini"} and "b.ini" gives {"", "b.ini"}.
TTarget SplitPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Follows symbolic links to the file they finally name (which may not exist yet).
std::string ResolveLinks(const std::string& path)
{
    std::string current = path;
    // At most 40 links are followed; a loop or a longer chain ends in ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        // A link's st_size is the length of its target; when it reports 0, PATH_MAX is used.
        // readlink adds no terminator, so the string is cut to the returned length.
        std::string link(size_t(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0)
            ThrowFileError(errno, "Cannot follow the link", path);
        link.resize(size_t(length));
        // A relative target is taken from the link's own folder: "/etc/app.ini" pointing to
        // "conf/app.ini" gives "/etc/conf/app.ini".
        current = link.starts_with('/') ? link : SplitPath(current).folder + link;
    }
    ThrowFileError(ELOOP, "Cannot follow the link", path);
}

std::string TempPrefix(const std::string& name)
{
    // Keeps the temp name within NAME_MAX for long target names.
    std::string prefix = ".";
    // At most 200 bytes of the name are used: "settings.ini" gives ".settings.ini.tmp-" followed
    // by six random characters.
    prefix.append(name, 0, 200).append(kTempMarker);
    return prefix;
}

bool IsOurTempName(std::string_view entry, const std::string& prefix)
{
    // The exact length keeps files that merely start with the prefix out of the cleanup.
    return entry.size() == prefix.size() + kTempSuffixLength && entry.starts_with(prefix);
}

// A commit holds a lock on its temp file from before the first byte is written until the rename is
// done, through a second descriptor, since the file's own is closed (checked) before the rename.
// Returns that descriptor; without one, or on a file system without locks, age alone tells.
int HoldTempLock(int fd)
{
    // flock locks belong to the open file description, which the duplicate shares, so the lock
    // lasts while `held` is open, even after the original descriptor is closed.
    const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (held >= 0)
        ::flock(held, LOCK_EX);
    return held;
}

// A temp file with content that no commit holds was left by one that ended before its rename.
// An empty one may be a named temp file whose commit has not taken the lock yet.
bool IsAbandoned(int folderFd, const char* name)
{
    // A new open gives a description of its own, so LOCK_NB fails while a running commit holds the
    // lock; the lock taken here goes away when `file` closes.
    UniqueFd file(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    return file.Get() >= 0 && ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(file.Get(), &info) == 0
        && info.st_size > 0;
}

void RemoveStaleTemps(int folderFd, const std::string& name)
{
    // fdopendir takes ownership of this descriptor and closedir closes it, so the caller's
    // folderFd stays open.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* folder = ::fdopendir(listFd);
    if (!folder) {
        ::close(listFd);
        return;
    }
    const std::string prefix = TempPrefix(name);
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        struct stat info;
        // Only regular files with our exact temp name are removed, and only when they are stale by
        // age or no commit holds them.
        if (IsOurTempName(entry->d_name, prefix) && ::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode)
            && (now - info.st_mtime >= kStaleTempAgeSeconds || IsAbandoned(folderFd, entry->d_name)))
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(folder);
}

void WriteAll(int fd, std::string_view content, const std::string& path)
{
    for (size_t done = 0; done < content.size();) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        // An interrupted write is retried; a write of 0 bytes is reported as EIO so the loop
        // cannot spin.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ThrowFileError(written < 0 ? errno : EIO, "Cannot write", path);
        done += size_t(written);
    }
}

// Removes the named temp file unless the commit went through.
class TempName {
public:
    TempName(int folderFd) : FFolderFd(folderFd) {}
    TempName(const TempName&) = delete;
    TempName& operator=(const TempName&) = delete;
    ~TempName()
    {
        if (!FName.empty())
            ::unlinkat(FFolderFd, FName.c_str(), 0);
    }
    void Set(std::string name) { FName = std::move(name); }
    const std::string& Get() const { return FName; }
    void Release() { FName.clear(); }

private:
    int FFolderFd;
    std::string FName;
};

// O_EXCL makes creation fail instead of reusing a name; on EEXIST a new suffix is tried, and any
// other failure returns -1 with errno left for the caller.
int CreateNamedTemp(int folderFd, const std::string& prefix, TempName& temp)
{
    for (;;) {
        std::string name = prefix + RandomSuffix();
        const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.Set(std::move(name));
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
}

// Gives an unnamed (O_TMPFILE) file a temp name; false when the system cannot.
bool LinkUnnamed(int fd, int folderFd, const std::string& prefix, TempName& temp)
{
    // linkat through /proc/self/fd with AT_SYMLINK_FOLLOW gives the open unnamed file a directory
    // entry; this needs /proc to be mounted.
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    for (;;) {
        std::string name = prefix + RandomSuffix();
        if (::linkat(AT_FDCWD, procPath.c_str(), folderFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp.Set(std::move(name));
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
}

using TFileHandle = int;
using TFileTime = timespec;
using THandleWriter = std::function<void(TFileHandle)>;

// One attempt; `unnamed` asks for O_TMPFILE. Returns false when that is not available here.
bool TryCommit(const std::string& path, const THandleWriter& writeContent, const TFileTime* modified, bool unnamed)
{
    // Links are resolved first so that the rename replaces the file a link points to, not the link
    // itself.
    const TTarget target = SplitPath(ResolveLinks(path));
    const std::string folderPath = target.folder.empty() ? "." : target.folder;
    UniqueFd folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        ThrowFileError(errno, "Cannot write", path);
    // The cleanup runs before this commit's own temp file exists, so it never removes it.
    RemoveStaleTemps(folder.Get(), target.name);

    const std::string prefix = TempPrefix(target.name);
    TempName temp(folder.Get());
    // An O_TMPFILE file has no name until LinkUnnamed, so a crash before that leaves nothing
    // behind in the folder.
    UniqueFd file(unnamed ? ::openat(folder.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
                          : CreateNamedTemp(folder.Get(), prefix, temp));
    if (file.Get() < 0) {
        // These errors mean the kernel or file system lacks O_TMPFILE; the caller then retries
        // with a named temp file.
        if (unnamed && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            return false;
        ThrowFileError(errno, "Cannot create a temporary file for", path);
    }
    // The lock is taken before any content is written and is kept until return, past the close of
    // `file` and the rename.
    const UniqueFd held(HoldTempLock(file.Get()));
    struct stat existing;
    // The replacement takes the existing target's permission bits, so the rewrite does not change
    // who may read the file.
    if (::fstatat(folder.Get(), target.name.c_str(), &existing, 0) == 0) {
        if (::fchmod(file.Get(), existing.st_mode & 07777) != 0)
            ThrowFileError(errno, "Cannot set the permissions of", path);
        // Best effort: only a privileged process may hand the file to its former owner.
        [[maybe_unused]] const int ignored = ::fchown(file.Get(), existing.st_uid, existing.st_gid);
    }
    writeContent(file.Get());
    if (modified) {
        // UTIME_OMIT leaves the access time alone; only the modification time is set.
        const timespec times[2] = {{0, UTIME_OMIT}, *modified};
        if (::futimens(file.Get(), times) != 0)
            ThrowFileError(errno, "Cannot set the time of", path);
    }
    // The data reaches the disk before the rename, so after a crash the name never points at
    // unwritten content.
    if (::fsync(file.Get()) != 0)
        ThrowFileError(errno, "Cannot write", path);
    // Reaching this means writeContent has already run; the named retry then runs it again from
    // the start.
    if (unnamed && !LinkUnnamed(file.Get(), folder.Get(), prefix, temp))
        return false;
    if (const int error = file.Close())
        ThrowFileError(error, "Cannot write", path);
    // Both names are in the same folder, so the rename replaces the target in one step and readers
    // see the old file or the new one.
    if (::renameat(folder.Get(), temp.Get().c_str(), folder.Get(), target.name.c_str()) != 0)
        ThrowFileError(errno, "Cannot replace", path);
    temp.Release();
    // Syncing the folder makes the rename itself survive a crash.
    if (::fsync(folder.Get()) != 0)
        ThrowFileError(errno, "Cannot write", path);
    return true;
}

// Process-wide switch changed by SetUnnamedTempFilesAllowed; it affects commits started after the
// change.
bool gUnnamedTempFilesAllowed = true;

void CommitFile(const std::string& path, const THandleWriter& writeContent, const TFileTime* modified)
{
    // The named attempt runs when unnamed files are switched off or unavailable, so writeContent
    // may be called twice and must be able to produce the same content again.
    if (!gUnnamedTempFilesAllowed || !TryCommit(path, writeContent, modified, true))
        TryCommit(path, writeContent, modified, false);
}

// The file a copy is taken from, open for reading, with its modification time.
class TSourceFile {
public:
    explicit TSourceFile(const std::string& path) : FPath(path), FFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (FFile.Get() < 0) {
            // ENOTDIR (a path part is not a folder) is reported like a missing file.
            if (errno == ENOENT || errno == ENOTDIR)
                ThrowFileError(ENOENT, "Cannot copy", path);
            ThrowFileError(errno, "Cannot read", path);
        }
        struct stat info;
        if (::fstat(FFile.Get(), &info) != 0)
            ThrowFileError(errno, "Cannot read", path);
        // st_mtim keeps nanoseconds, so the copy gets exactly the source's time.
        FModified = info.st_mtim;
        FSize = uint64_t(info.st_size);
    }

    // Up to `size` bytes from `offset` on; 0 at the end.
    size_t ReadAt(char* buffer, size_t size, uint64_t offset) const
    {
        for (;;) {
            // pread does not move the file position, so each call reads only from the offset it is
            // given.
            const ssize_t got = ::pread(FFile.Get(), buffer, size, off_t(offset));
            if (got >= 0)
                return size_t(got);
            if (errno != EINTR)
                ThrowFileError(errno, "Cannot read", FPath);
        }
    }

    const TFileTime& Modified() const { return FModified; }
    uint64_t Size() const { return FSize; }

private:
    std::string FPath;
    UniqueFd FFile;
    timespec FModified{};
    uint64_t FSize = 0;
};

} // namespace

bool ReadWholeFile(const std::string& path, TFileContent& content)
{
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        ThrowFileError(errno, "Cannot read", path);
    }
    struct stat info;
    if (::fstat(file.Get(), &info) != 0)
        ThrowFileError(errno, "Cannot read", path);
    // One spare byte shows at once whether the file grew since fstat.
    size_t capacity = size_t(info.st_size > 0 ? info.st_size : 0) + 1;
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    size_t size = 0;
    for (;;) {
        if (size == capacity) {
            auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), data.get(), size);
            data = std::move(larger);
            capacity *= 2;
        }
        const ssize_t got = ::read(file.Get(), data.get() + size, capacity - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowFileError(errno, "Cannot read", path);
        if (got == 0)
            break;
        size += size_t(got);
    }
    content.data = std::move(data);
    content.size = size;
    return true;
}

void SetUnnamedTempFilesAllowed(bool allowed)
{
    gUnnamedTempFilesAllowed = allowed;
}

bool RegularFileExists(const std::string& path)
{
    struct stat info;
    // stat follows links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

#endif

void WriteFileAtomically(const std::string& path, const TContentWriter& writeContent)
{
    CommitFile(
        path,
        [&](TFileHandle file) {
            // The sink gathers the content in its buffer and passes each full chunk to WriteAll on
            // the temp file.
            TCommitSink sink([file, &path](std::string_view bytes) { WriteAll(file, bytes, path); });
            writeContent(sink);
            // Bytes still in the buffer are written only here; without this the end of the content
            // would be lost.
            sink.Flush();
        },
        nullptr);
}

void WriteFileAtomically(const std::string& path, std::string_view content)
{
    // The lambda keeps only a view of `content`, which stays valid because the commit finishes
    // before this call returns.
    WriteFileAtomically(path, [content](TCommitSink& sink) { sink.Write(content); });
}

void CopyFileAtomically(const std::string& source, const std::string& target)
{
    // The source is opened once, before the commit; a retried attempt reads it again from offset 0
    // through the same descriptor.
    const TSourceFile from(source);
    CommitFile(
        target,
        [&](TFileHandle file) {
            // A size that changes meanwhile only costs more or fewer reads.
            const auto bufferSize = size_t(
                std::clamp<uint64_t>(from.Size(), TCommitSink::kFirstBufferSize, TCommitSink::kBufferSize));
            const auto buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
            uint64_t offset = 0;
            // The loop ends at the first read that returns nothing, so the bytes actually read,
            // not Size(), decide the length of the copy.
            while (const size_t got = from.ReadAt(buffer.get(), bufferSize, offset)) {
                WriteAll(file, std::string_view(buffer.get(), got), target);
                offset += got;
            }
        },
        &from.Modified());
}
