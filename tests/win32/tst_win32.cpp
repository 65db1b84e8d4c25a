/*
 * Google Test checks of the Win32 helpers: a string value of the current user's Shell Folders
 * registry key, the account and computer names, and a file's version resource block.
 * ShellFolderValue writes a registry value when it is built and deletes it when destroyed, so each
 * test value exists only within its test. QueryVersionValue reads entries back from a block
 * through VerQueryValueA, so the helper's block is checked with the system's reader.
 */
#include "uWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

const char shellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string OwnFileName()
{
    char path[MAX_PATH] = {};
    // length is the count of characters copied; a failure gives 0 and so an empty string.
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable gives an empty string.
    return value ? value : "";
}

// One value of a version block through the system's own reader.
std::string QueryVersionValue(std::string& block, const char* subBlock)
{
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), subBlock, &value, &length) || !value)
        return {};
    // The value points into the block; length bytes are copied, which for string values may
    // include a terminating NUL.
    return std::string(static_cast<const char*>(value), length);
}

// A value of the shell-folders key that exists only while the fixture lives.
class ShellFolderValue {
public:
    ShellFolderValue(const char* name, DWORD type, const void* data, DWORD size)
        : FName(name)
    {
        RegSetKeyValueA(HKEY_CURRENT_USER, shellFoldersKey, name, type, data, size);
    }
    ~ShellFolderValue()
    {
        RegDeleteKeyValueA(HKEY_CURRENT_USER, shellFoldersKey, FName);
    }
    ShellFolderValue(const ShellFolderValue&) = delete;
    ShellFolderValue& operator=(const ShellFolderValue&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* FName;
};

} // namespace

TEST(Win32Registry, ReadsStringValuesOfTheShellFoldersKeyOnly)
{
    const char folder[] = "C:\\Users\\Test\\AppData\\Roaming";
    const DWORD number = 7;
    const ShellFolderValue text("ZeliTestText", REG_SZ, folder, sizeof folder);
    // Written without its terminating NUL; the reader must still return the whole text.
    const ShellFolderValue unterminated("ZeliTestUnterminated", REG_SZ, folder, sizeof folder - 1);
    const ShellFolderValue notText("ZeliTestNumber", REG_DWORD, &number, sizeof number);

    EXPECT_EQ(ShellFolderFromRegistry("ZeliTestText"), folder);
    EXPECT_EQ(ShellFolderFromRegistry("ZeliTestUnterminated"), folder);
    // A value that is not a string, and one that does not exist, both give an empty string.
    EXPECT_EQ(ShellFolderFromRegistry("ZeliTestNumber"), "");
    EXPECT_EQ(ShellFolderFromRegistry("ZeliTestMissing"), "");
}

TEST(Win32Names, AccountAndComputerAreThoseWindowsNames)
{
    EXPECT_FALSE(WindowsUserName().empty());
    // Both names must match the USERNAME and COMPUTERNAME environment variables.
    EXPECT_EQ(WindowsUserName(), Environment("USERNAME"));
    EXPECT_FALSE(WindowsComputerName().empty());
    EXPECT_EQ(WindowsComputerName(), Environment("COMPUTERNAME"));
}

TEST(Win32VersionResource, ReadsTheProgramsOwnResource)
{
    std::optional<std::string> block = FileVersionBlock(OwnFileName());
    ASSERT_TRUE(block.has_value());

    const std::string fixed = QueryVersionValue(*block, "\\");
    ASSERT_EQ(fixed.size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO info{};
    std::memcpy(&info, fixed.data(), sizeof info);
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info.dwFileVersionMS, (1u << 16) | 0u);
    EXPECT_EQ(info.dwFileVersionLS, (0u << 16) | 110u);

    const std::string translation = QueryVersionValue(*block, "\\VarFileInfo\\Translation");
    ASSERT_EQ(translation.size(), 4u);
    // Translation holds two little-endian 16-bit words, 0x0409 and 1252 (0x04E4), matching the
    // 040904E4 key used below.
    EXPECT_EQ(uint8_t(translation[0]) | uint8_t(translation[1]) << 8, 0x0409);
    EXPECT_EQ(uint8_t(translation[2]) | uint8_t(translation[3]) << 8, 1252);

    const std::string fileVersion = QueryVersionValue(*block, "\\StringFileInfo\\040904E4\\FileVersion");
    // Building from c_str() cuts at the first NUL, so a counted terminator does not affect the
    // comparison.
    EXPECT_EQ(std::string(fileVersion.c_str()), "1.0.0.110");
    const std::string description = QueryVersionValue(*block, "\\StringFileInfo\\040904E4\\FileDescription");
    EXPECT_EQ(std::string(description.c_str()), "zeliToDo - Simple, a to-do list in the system tray");
}

TEST(Win32VersionResource, FilesWithoutOneGiveNothing)
{
    const std::string plain = "zeli-no-version.txt";
    // The temporary stream writes the text file and closes it at the end of the statement.
    std::ofstream(plain) << "not a program";
    EXPECT_FALSE(FileVersionBlock(plain).has_value());
    std::remove(plain.c_str());
    // A path that does not exist also gives no block.
    EXPECT_FALSE(FileVersionBlock("C:\\no\\such\\program.exe").has_value());
}
