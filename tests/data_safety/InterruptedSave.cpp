/*
 * Judges what a save interrupted during step FRecord.step left on disk. The list as found is
 * compared with the record's list before the step and with the list after it, and the Blackbox
 * copy must equal one of those or an earlier version passed in. Settle then puts the folder in
 * order: it records the next step as done when the list reached the after state, and writes back
 * the before list when it is torn.
 */
#include "InterruptedSave.h"

#include "SafetySteps.h"

#include <utility>

InterruptedSave::InterruptedSave(const SafetyFolder& folder, SaveRecord record)
    : FRecord(std::move(record)), FFoundList(ReadFileBytes(folder.list)), FFoundBackup(ReadFileBytes(folder.blackbox))
{
}

InterruptedSave::State InterruptedSave::ListState()
{
    if (FFoundList == FRecord.list)
        return State::Before;
    // A list equal to neither the before nor the after bytes counts as torn.
    return FFoundList == After() ? State::After : State::Torn;
}

bool InterruptedSave::BackupIsWhole(const QList<QByteArray>& earlier)
{
    return FFoundBackup == FRecord.list || FFoundBackup == After() || earlier.contains(FFoundBackup);
}

const QByteArray& InterruptedSave::After()
{
    // Built once on first use and kept in FAfter for later calls.
    if (!FAfter)
        FAfter = ListAfterStep(FRecord.list, FRecord.step + 1);
    return *FAfter;
}

void InterruptedSave::Settle(const SafetyFolder& folder)
{
    switch (ListState()) {
    case State::Before:
        break;
    case State::After:
        // Records step + 1 as done with the list found on disk.
        WriteSaveRecord(folder.record, {FRecord.step + 1, FFoundList});
        break;
    case State::Torn:
        WriteFileBytes(folder.list, FRecord.list);
        break;
    }
}

const SaveRecord& InterruptedSave::Record() const
{
    return FRecord;
}

const QByteArray& InterruptedSave::FoundList() const
{
    return FFoundList;
}
