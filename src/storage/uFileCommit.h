#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// File access of the storage engine. Paths are byte strings in the file system's encoding
// (UTF-8 on Windows). Failures throw std::system_error naming the path and the OS reason.

// Replaces `path` with `content` crash-safely: unique temp file in the target's folder, checked writes,
// fsync, atomic rename, folder sync; keeps the target's permission bits; follows a symlinked target.
// On failure the old file is untouched, no temp file remains, and std::system_error (path + reason) is thrown.
void WriteFileAtomically(const std::string& path, std::string_view content);

// Copies `source` over `target` the same way and gives the copy the source's modification time.
// Throws std::system_error on failure (callers that must stay silent catch it).
void CopyFileAtomically(const std::string& source, const std::string& target);

struct TFileContent {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

// Reads the whole file in one go. Returns false, leaving `content` alone, when no file exists under the name.
bool ReadWholeFile(const std::string& path, TFileContent& content);

// Tests: off makes commits go through a named temp file, as on file systems without unnamed ones.
void SetUnnamedTempFilesAllowed(bool allowed);

// True for an existing regular file (links followed).
bool RegularFileExists(const std::string& path);
