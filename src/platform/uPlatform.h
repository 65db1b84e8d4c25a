#pragma once

#include <QString>

// Answers to what the program asks of the operating system: its folders, names and file tests.
// Only "/" separates folders here; "\" and ":" are ordinary characters in a name.

QString AppDataFolder(const QString& valueName);
QString AddTrailingBackslash(const QString& path);
QString CurrentUserName();
QString CurrentComputerName();
QString TempFolder();

QString ExtractFileName(const QString& path);
QString ExtractFileFolder(const QString& path);
QString ChangeFileExt(const QString& path, const QString& extension);

bool FileExists(const QString& path);
bool DirectoryExists(const QString& path);
bool ForceDirectories(const QString& path);
bool CreateDir(const QString& path);
