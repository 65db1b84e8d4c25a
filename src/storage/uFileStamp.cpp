/*
 * Builds a FileStamp from stat of a path, giving none for an empty path, a failed stat or anything
 * but a regular file.
 */
#include "uFileStamp.h"

#include <sys/stat.h>

std::optional<FileStamp> StampOfFile(const std::string& path)
{
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    constexpr int64_t nsPerSecond = 1'000'000'000;
    // Seconds and nanoseconds fold into one count.
    return FileStamp{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                     static_cast<int64_t>(status.st_size),
                     static_cast<int64_t>(status.st_mtim.tv_sec) * nsPerSecond + status.st_mtim.tv_nsec};
}
