/*
 * Covers how TBigIniFile stores a list as a numbered section (a Count line plus keys 1 to n), how
 * it reads such a section back, and AddToRecentList built on top of it. The WriteNumberedList
 * table seeds section L, writes a list and compares Dump() and Modified(). The ReadNumberedList
 * table checks which entries are appended and where the default fills gaps. The standalone tests
 * check rewrites that change nothing, how huge counts are bounded, and the recent-file list kept
 * in a settings file.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "IniDump.h"
#include "StorageTestFiles.h"
#include "uBigIni.h"

namespace {

using Strings = std::vector<std::string>;

// lines holds the body of section L without its header; the fixture adds "[L]" itself.
struct WriteListCase {
    const char* name;
    std::string lines; // of section L before; "" = no section
    Strings list;
    std::string expected; // Dump() afterwards
    bool modified;
};

class WriteNumberedList : public StorageTest, public ::testing::WithParamInterface<WriteListCase> {};

TEST_P(WriteNumberedList, RewritesTheSection)
{
    const WriteListCase& c = GetParam();
    const std::string path = folder.File("list.ini");
    // An empty lines field yields a zero-byte file, so there is no section L before the write.
    WriteBytes(path, c.lines.empty() ? "" : "[L]\r\n" + c.lines);
    TBigIniFile ini(path);
    // As the rows show, entries numbered up to the old Count are removed and the new ones appended
    // after the other lines. An entry key beyond the old Count is replaced where it stands. Count
    // keeps its place, is appended when missing and is rewritten as "Count" when cased
    // differently. Keys such as "01" are left alone, and identical content leaves Modified()
    // false.
    ini.WriteNumberedList("L", c.list);
    EXPECT_EQ(Dump(ini), c.expected);
    EXPECT_EQ(ini.Modified(), c.modified);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, WriteNumberedList,
    ::testing::Values(
        WriteListCase{"NewSection", "", {"a", "b"}, "[L]|Count=2|1=a|2=b", true},
        WriteListCase{"EmptyList", "", {}, "[L]|Count=0", true},
        WriteListCase{"SameContentIsNoChange", "Count=2\r\n1=a\r\n2=b\r\n", {"a", "b"}, "[L]|Count=2|1=a|2=b", false},
        WriteListCase{"OtherKeysFirstCountInPlace", "x=1\r\nCount=2\r\n1=a\r\n2=b\r\ny=2\r\n", {"c"},
                      "[L]|x=1|Count=1|y=2|1=c", true},
        WriteListCase{"Shrink", "Count=3\r\n1=a\r\n2=b\r\n3=c\r\n", {"a"}, "[L]|Count=1|1=a", true},
        WriteListCase{"Reorder", "Count=2\r\n1=a\r\n2=b\r\n", {"b", "a"}, "[L]|Count=2|1=b|2=a", true},
        WriteListCase{"KeyBeyondOldCountReplacedInPlace", "Count=1\r\n1=a\r\n2=stale\r\n", {"x", "y"},
                      "[L]|Count=2|2=y|1=x", true},
        WriteListCase{"SecondOfDuplicateKeysReplaced", "Count=1\r\n1=a\r\n1=b\r\n", {"c"}, "[L]|Count=1|1=c", true},
        WriteListCase{"CountInOtherCaseRewritten", "count=1\r\n1=a\r\n", {"a"}, "[L]|Count=1|1=a", true},
        WriteListCase{"NoCountLineAppendsIt", "1=a\r\n2=b\r\n", {"a", "b"}, "[L]|1=a|2=b|Count=2", true},
        WriteListCase{"NotCanonicalNumbersStay", "Count=2\r\n01=a\r\n 1=b\r\n1=c\r\n", {"d"},
                      "[L]|Count=1|01=a| 1=b|1=d", true},
        WriteListCase{"HugeOldCount", "Count=2147483647\r\n1=a\r\n9=z\r\n", {"a"}, "[L]|Count=1|1=a", true},
        WriteListCase{"NegativeOldCountDeletesNothing", "Count=-3\r\n1=a\r\n", {"b"}, "[L]|Count=1|1=b", true}),
    [](const ::testing::TestParamInfo<WriteListCase>& info) { return std::string(info.param.name); });

struct ReadListCase {
    const char* name;
    std::string lines;
    Strings expected; // after "kept"
};

class ReadNumberedList : public StorageTest, public ::testing::WithParamInterface<ReadListCase> {};

TEST_P(ReadNumberedList, AppendsTheEntries)
{
    const std::string path = folder.File("list.ini");
    WriteBytes(path, "[L]\r\n" + GetParam().lines);
    TBigIniFile ini(path);
    Strings list{"kept"};
    // The lower-case "l" shows that the section lookup ignores case; entries are appended after
    // "kept", and the list is never cleared.
    ini.ReadNumberedList("l", list, "def");
    Strings expected{"kept"};
    expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
    EXPECT_EQ(list, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, ReadNumberedList,
    ::testing::Values(ReadListCase{"InOrder", "2=b\r\nCount=2\r\n1=a\r\n", {"a", "b"}},
                      ReadListCase{"MissingEntriesGiveTheDefault", "Count=3\r\n2=b\r\nx=1\r\n", {"def", "b", "def"}},
                      ReadListCase{"ZeroCount", "Count=0\r\n1=a\r\n", {}},
                      ReadListCase{"NegativeCount", "Count=-1\r\n1=a\r\n", {}},
                      ReadListCase{"BadCount", "Count=two\r\n1=a\r\n", {}},
                      ReadListCase{"HexCount", "Count=$2\r\n1=a\r\n2=b\r\n", {"a", "b"}},
                      // Bounded by the lines the file has: header and three lines.
                      ReadListCase{"HugeCountBounded", "Count=2147483647\r\n1=a\r\n2=b\r\n", {"a", "b", "def", "def"}}),
    [](const ::testing::TestParamInfo<ReadListCase>& info) { return std::string(info.param.name); });

TEST_F(StorageTest, ListJustReadWrittenBackIsNoChange)
{
    const std::string path = folder.File("content.ini");
    WriteBytes(path, "[Content]\r\nCount=3\r\n1={A}\r\n2={B}\r\n3={C}\r\n\r\n");
    TBigIniFile ini(path);
    Strings list;
    ini.ReadNumberedList("Content", list, "");
    // Writing back the list just read, with nothing changed, must not mark the object modified.
    ini.WriteNumberedList("Content", list);
    EXPECT_FALSE(ini.Modified());
}

TEST_F(StorageTest, ListWrittenBackAfterAFlushedDeletionIsNoChange)
{
    // A flush leaves deleted lines in place in memory; they must not count as a difference.
    const std::string path = folder.File("content.ini");
    WriteBytes(path, "[Content]\r\nx=1\r\nCount=2\r\ny=2\r\n1={A}\r\n2={B}\r\n\r\n");
    TBigIniFile ini(path);
    ini.DeleteKey("Content", "x");
    ini.DeleteKey("Content", "y");
    ini.UpdateFile();
    // The lines deleted before the flush must not make this identical list look different.
    ini.WriteNumberedList("Content", {"{A}", "{B}"});
    EXPECT_FALSE(ini.Modified());
    // A shorter list is a real change, and after the flush the file holds only Count and the
    // single entry.
    ini.WriteNumberedList("Content", {"{B}"});
    EXPECT_TRUE(ini.Modified());
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(path), "[Content]\r\nCount=1\r\n1={B}\r\n\r\n");
}

TEST_F(StorageTest, HugeCountFinishesQuickly)
{
    const std::string path = folder.File("huge.ini");
    WriteBytes(path, "[MRU]\r\nCount=2147483647\r\n1=x\r\n");
    TBigIniFile ini(path);
    const auto start = std::chrono::steady_clock::now();
    Strings list;
    ini.ReadNumberedList("MRU", list, "");
    ini.WriteNumberedList("MRU", list);
    // A count near the int32 maximum must not drive a loop over every number; the loop is bounded
    // by the section's size.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The section has a header and two lines, so at most three entries can come back.
    EXPECT_LE(list.size(), 3u);
}

class RecentList : public StorageTest {
protected:
    // The settings file that Store, Stored and AddToRecentList all share.
    std::string settings = folder.File("Wrenlow.cfg");

    // Creates a one-byte file so the recent-list code finds a file that exists.
    std::string Existing(const std::string& name)
    {
        const std::string path = folder.File(name);
        WriteBytes(path, "x");
        return path;
    }

    // Reopens the settings file each time, so it reads what reached disk rather than an object's
    // memory.
    Strings Stored()
    {
        TBigIniFile ini(settings);
        Strings list;
        ini.ReadNumberedList("MRU", list, "");
        return list;
    }

    // Also writes an unrelated key, so a test can check that AddToRecentList leaves other sections
    // alone.
    void Store(const Strings& list)
    {
        TBigIniFile ini(settings);
        ini.WriteString("Options", "LastFile", "kept");
        ini.WriteNumberedList("MRU", list);
    }
};

TEST_F(RecentList, NewEntryGoesFirst)
{
    const std::string a = Existing("a.list"), b = Existing("b.list");
    Store({a});
    // 35 is the maximum number of entries the list may hold.
    AddToRecentList(settings, "MRU", b, 35);
    EXPECT_EQ(Stored(), (Strings{b, a}));
    TBigIniFile ini(settings);
    EXPECT_EQ(ini.ReadString("Options", "LastFile", ""), "kept");
}

TEST_F(RecentList, KnownEntryInOtherCaseMovesUpWithStoredCase)
{
    const std::string a = Existing("a.list"), b = Existing("b.list"), c = Existing("c.list");
    Store({a, b, c});
    std::string otherCase = c;
    // Replaces the last six characters, "c.list", with upper case; the stored entry keeps its
    // original case and moves to the front, so matching ignores case.
    otherCase.replace(otherCase.size() - 6, 6, "C.LIST");
    AddToRecentList(settings, "MRU", otherCase, 35);
    EXPECT_EQ(Stored(), (Strings{c, a, b}));
}

TEST_F(RecentList, MissingFilesAreDropped)
{
    const std::string a = Existing("a.list");
    const std::string gone = folder.File("gone.list");
    // The folder path is a directory, and it is dropped just like the missing file; the new path
    // does not exist, so it is not added either.
    Store({gone, a, folder.Path().string()});
    AddToRecentList(settings, "MRU", folder.File("new-but-missing.list"), 35);
    EXPECT_EQ(Stored(), (Strings{a}));
}

TEST_F(RecentList, KeepsAtMostTheMaximum)
{
    Strings list;
    for (int i = 0; i < 35; ++i)
        list.push_back(Existing("f" + std::to_string(i) + ".list"));
    Store(list);
    const std::string fresh = Existing("fresh.list");
    AddToRecentList(settings, "MRU", fresh, 35);
    Strings expected{fresh};
    // With 35 stored entries, adding one more pushes out the last entry.
    expected.insert(expected.end(), list.begin(), list.end() - 1);
    EXPECT_EQ(Stored(), expected);
    // A maximum of 0 leaves an empty list.
    AddToRecentList(settings, "MRU", fresh, 0);
    EXPECT_EQ(Stored(), Strings{});
}

TEST_F(RecentList, CreatesTheSettingsFile)
{
    const std::string a = Existing("a.list");
    AddToRecentList(settings, "MRU", a, 35);
    // The file is created with only the MRU section, in the usual layout.
    EXPECT_EQ(ReadBytes(settings), "[MRU]\r\nCount=1\r\n1=" + a + "\r\n\r\n");
}

} // namespace
