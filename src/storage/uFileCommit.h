#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// File access of the storage engine. Paths are byte strings in the file system's encoding
// (UTF-8 on Windows). Failures throw std::system_error naming the path and the OS reason.

// Takes the content of a commit in order. Small pieces are gathered in a bounded buffer, so that a
// whole file never has to be held in memory; pieces larger than the buffer go straight through.
// The buffer starts small and grows with the content up to kBufferSize.
class TCommitSink {
public:
    using TDrain = std::function<void(std::string_view)>;
    static constexpr size_t kFirstBufferSize = 4 * 1024;
    static constexpr size_t kBufferSize = 512 * 1024;

    explicit TCommitSink(TDrain drain);
    TCommitSink(const TCommitSink&) = delete;
    TCommitSink& operator=(const TCommitSink&) = delete;

    void Write(std::string_view bytes)
    {
        if (bytes.size() > FCapacity - FUsed) {
            Spill(bytes);
            return;
        }
        std::copy(bytes.begin(), bytes.end(), FBuffer.get() + FUsed);
        FUsed += bytes.size();
    }
    // Hands on what is gathered.
    void Flush();

private:
    void Spill(std::string_view bytes);

    TDrain FDrain;
    std::unique_ptr<char[]> FBuffer;
    size_t FCapacity = 0;
    size_t FUsed = 0;
};

// Writes the content of a commit into the sink. It may be called more than once for one commit
// (when a first way of committing turns out to be unavailable) and must give the same bytes each time.
using TContentWriter = std::function<void(TCommitSink&)>;

// Replaces `path` with what `writeContent` produces, crash-safely: unique temp file in the target's folder,
// checked writes, fsync, atomic rename, folder sync; keeps the target's permission bits; follows a
// symlinked target. On failure (also an exception from `writeContent`) the old file is untouched,
// no temp file remains, and the exception is passed on; the commit's own are std::system_error (path + reason).
void WriteFileAtomically(const std::string& path, const TContentWriter& writeContent);
void WriteFileAtomically(const std::string& path, std::string_view content);

// Copies `source` over `target` the same way, streaming, and gives the copy the source's modification time.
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
