#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One state of one file on disk: which file (device and inode), its size and its modification time
// to the nanosecond. A crash-safe write replaces the inode, so every write gives a new stamp.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;

    bool operator==(const FileStamp&) const = default;
    bool SameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }
};

// The stamp of the regular file at `path` (links followed); none when there is no such file.
std::optional<FileStamp> StampOfFile(const std::string& path);
