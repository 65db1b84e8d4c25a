#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

// The contents of the section `sectionName` of the ELF file `fileName` (32 or 64 bit, either byte
// order), cut to `maxSize` bytes. std::nullopt when the file cannot be read, is not ELF, is malformed
// or has no such section with contents in the file.
std::optional<QByteArray> ReadElfSection(const QString& fileName, std::string_view sectionName,
                                         qint64 maxSize);
