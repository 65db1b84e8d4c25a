/*
 * Helpers for the storage tests with gtest. Each StorageTest gets a new TTempFolder, created in
 * the system temporary folder when the fixture is built and removed with all its contents when the
 * fixture is destroyed. The free functions write and read files as raw bytes and list a folder's
 * names in a fixed order.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder per test, removed with everything in it afterwards.
class TTempFolder {
public:
    TTempFolder()
    {
        // A name no other test run can be using: the clock and a per-process counter.
        static unsigned counter = 0;
        // The stamp is taken once, and the counter grows on every try. When create_directory
        // returns false because the name exists, the next try uses a new name.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (;;) {
            FPath = std::filesystem::temp_directory_path()
                    / ("storage-test-" + std::to_string(stamp) + "-" + std::to_string(++counter));
            if (std::filesystem::create_directory(FPath))
                break;
        }
    }
    ~TTempFolder()
    {
        std::error_code ignored;
        // The error_code overload reports failure through the code instead of throwing, so the
        // destructor cannot throw.
        std::filesystem::remove_all(FPath, ignored);
    }
    // Copying is deleted so that two objects never remove the same folder.
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::string File(const std::string& name) const { return (FPath / name).string(); }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    // Binary mode writes the bytes unchanged, with no newline translation. trunc drops any earlier
    // content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads to the end of the file; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& path)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

class StorageTest : public ::testing::Test {
protected:
    TTempFolder folder;
};
