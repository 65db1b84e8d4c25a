/*
 * Writes and reads the driver's record as the step number, a newline, then the list's bytes.
 */
#include "SaveRecord.h"

#include "SafetyFolder.h"

#include <QFile>

#include <cstdio>

bool WriteSaveRecord(const QString& path, const SaveRecord& record)
{
    const QString side = path + QStringLiteral(".new");
    return WriteFileBytes(side, QByteArray::number(record.step) + '\n' + record.list)
        && std::rename(QFile::encodeName(side).constData(), QFile::encodeName(path).constData()) == 0;
}

std::optional<SaveRecord> ReadSaveRecord(const QString& path)
{
    const QByteArray bytes = ReadFileBytes(path);
    const qsizetype lineEnd = bytes.indexOf('\n');
    bool isNumber = false;
    const int step = bytes.left(lineEnd).toInt(&isNumber);
    // A missing or empty file has no newline and gives nullopt, as does a first line that is not a
    // number.
    if (lineEnd < 0 || !isNumber)
        return std::nullopt;
    return SaveRecord{step, bytes.mid(lineEnd + 1)};
}
