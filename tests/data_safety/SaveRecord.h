#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The save driver's note of its last completed save: the step number and the list's bytes then.
// Written to a side file and renamed over the record, so a kill leaves the old or the new record.
struct SaveRecord {
    int step = 0;
    QByteArray list;
};

bool WriteSaveRecord(const QString& path, const SaveRecord& record);
std::optional<SaveRecord> ReadSaveRecord(const QString& path);
