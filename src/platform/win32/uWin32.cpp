/*
 * Wraps the ANSI Win32 calls that read a shell folder from the current user's registry, the
 * account name, the computer name and a file's version-information block. Each returns an empty
 * string or nullopt on failure, and the texts pass through TextOf, which cuts them at the first
 * NUL.
 */
#include "uWin32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

const char shellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// A text from a buffer that may or may not end in its terminator.
std::string TextOf(const std::vector<char>& buffer, DWORD length)
{
    std::string text(buffer.data(), std::min<size_t>(length, buffer.size()));
    // Data may lack its terminator or carry extra ones, so the text ends at the first NUL or at
    // the reported length, whichever comes first.
    const size_t end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

} // namespace

std::string ShellFolderFromRegistry(const std::string& valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, shellFoldersKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    std::string value;
    DWORD type = 0;
    DWORD size = 0;
    // This first query only asks for the size, and value types other than REG_SZ and REG_EXPAND_SZ
    // are ignored.
    if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS
        && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // One extra zero byte guarantees a terminator even when the stored data has none.
        std::vector<char> buffer(size + 1, '\0');
        if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size)
            == ERROR_SUCCESS)
            value = TextOf(buffer, size);
    }
    RegCloseKey(key);
    return value;
}

std::string WindowsUserName()
{
    // UNLEN (256) characters and the terminator hold every account name.
    std::vector<char> buffer(257, '\0');
    DWORD size = static_cast<DWORD>(buffer.size());
    if (!GetUserNameA(buffer.data(), &size))
        return {};
    // On success size counts the terminator, which TextOf drops.
    return TextOf(buffer, size);
}

std::string WindowsComputerName()
{
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    std::vector<char> buffer(size, '\0');
    if (!GetComputerNameA(buffer.data(), &size)) {
        // A longer name: Windows has put the size it needs, terminator included, into `size`.
        if (GetLastError() != ERROR_BUFFER_OVERFLOW)
            return {};
        buffer.assign(size, '\0');
        if (!GetComputerNameA(buffer.data(), &size))
            return {};
    }
    return TextOf(buffer, size);
}

std::optional<std::string> FileVersionBlock(const std::string& fileName)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(fileName.c_str(), &ignored);
    if (size == 0)
        return std::nullopt;
    std::string block(size, '\0');
    if (!GetFileVersionInfoA(fileName.c_str(), 0, size, block.data()))
        return std::nullopt;
    return block;
}
