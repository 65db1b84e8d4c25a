#pragma once

#include "SafetyFolder.h"
#include "SaveRecord.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Judges the files of a SafetyFolder after the save driver stopped at some moment: each must hold a
// whole state, never a torn, empty or mixed one.
class InterruptedSave {
public:
    enum class State { Before, After, Torn };

    // `record` is the driver's note of its last completed save.
    InterruptedSave(const SafetyFolder& folder, SaveRecord record);

    // The list holds the state of the last completed save, or that of the next one.
    State ListState();
    // The backup holds the list's state before or after the save, or one of `earlier` states.
    bool BackupIsWhole(const QList<QByteArray>& earlier);
    // The list as the next save writes it (worked out once, by redoing that save).
    const QByteArray& After();
    // Makes the folder ready for the next run: the record names the state found, and a torn list
    // is put back to the last whole one.
    void Settle(const SafetyFolder& folder);
    const SaveRecord& Record() const;
    const QByteArray& FoundList() const;

private:
    SaveRecord FRecord;
    QByteArray FFoundList;
    QByteArray FFoundBackup;
    std::optional<QByteArray> FAfter;
};
