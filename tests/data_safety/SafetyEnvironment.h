#pragma once

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>

// Lengths of the long runs come from the environment, with the CI's values as defaults.
inline int EnvironmentCount(const char* name, int ciDefault)
{
    bool isNumber = false;
    const int value = qEnvironmentVariableIntValue(name, &isNumber);
    return isNumber && value >= 0 ? value : ciDefault;
}

// The folder the kill and concurrency runs work in: ZELI_SAFETY_DIR, else the RAM disk when there
// is one (a kill cannot undo what reached the page cache, so the results hold for any file system,
// and the runs are much faster), else the system's temporary folder.
inline QString SafetyWorkFolder()
{
    const QString chosen = qEnvironmentVariable("ZELI_SAFETY_DIR");
    if (!chosen.isEmpty())
        return chosen;
    const QFileInfo ramDisk(QStringLiteral("/dev/shm"));
    return ramDisk.isDir() && ramDisk.isWritable() ? ramDisk.filePath() : QDir::tempPath();
}
