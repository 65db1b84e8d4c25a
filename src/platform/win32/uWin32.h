#pragma once

#include <optional>
#include <string>

// Answers from Windows itself, in the ANSI code page. Texts are "" when Windows cannot give them.

// A value of HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders,
// such as "AppData".
std::string ShellFolderFromRegistry(const std::string& valueName);

// The signed-in account and the computer, at their full length.
std::string WindowsUserName();
std::string WindowsComputerName();

// The whole version resource (VS_VERSIONINFO) of an executable file, as GetFileVersionInfoA gives it;
// nothing when the file cannot be read or has none.
std::optional<std::string> FileVersionBlock(const std::string& fileName);
