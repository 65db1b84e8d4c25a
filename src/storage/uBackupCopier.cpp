/*
 * Copies a file over a backup target, and remembers the stamps of its last copy so that an
 * unchanged source is not copied again.
 */
#include "uBackupCopier.h"

#include "uFileCommit.h"

void TBackupCopier::Copy(const std::string& source, const std::string& target)
{
    const std::optional<FileStamp> sourceStamp = StampOfFile(source);
    // A source without a stamp is not copied.
    if (!sourceStamp || IsLastCopy(source, *sourceStamp, target))
        return;
    const std::optional<FileStamp> targetStamp = StampOfFile(target);
    // The target is the source itself, so nothing is copied.
    if (targetStamp && targetStamp->SameFile(*sourceStamp))
        return;
    // Cleared before copying, so a failed copy leaves no record that could skip the next attempt.
    FLastCopy.reset();
    CopyFileAtomically(source, target);
    if (const std::optional<FileStamp> copyStamp = StampOfFile(target))
        FLastCopy = LastCopy{source, target, *sourceStamp, *copyStamp};
}

bool TBackupCopier::IsLastCopy(const std::string& source, const FileStamp& sourceStamp,
                               const std::string& target) const
{
    return FLastCopy && FLastCopy->source == source && FLastCopy->target == target
        && FLastCopy->sourceStamp == sourceStamp && StampOfFile(target) == FLastCopy->targetStamp;
}
