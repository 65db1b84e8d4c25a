#pragma once

#include "uFileStamp.h"

#include <optional>
#include <string>

// Crash-safe backup copies (the copy keeps the source's modification time). A copy is skipped only
// when this copier itself copied this very state of the source to the target and the target still
// is that copy, so a save that wrote nothing costs no copy.
class TBackupCopier {
public:
    // Copies `source` over `target`. Nothing happens when `source` is no regular file or is the
    // target itself. Throws std::system_error (path and reason) when the copy fails.
    void Copy(const std::string& source, const std::string& target);

private:
    struct LastCopy {
        std::string source;
        std::string target;
        FileStamp sourceStamp;
        FileStamp targetStamp;
    };
    bool IsLastCopy(const std::string& source, const FileStamp& sourceStamp, const std::string& target) const;

    std::optional<LastCopy> FLastCopy;
};
