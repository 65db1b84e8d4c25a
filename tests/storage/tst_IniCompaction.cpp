#include <gtest/gtest.h>

#include <algorithm>

#include "IniDump.h"
#include "StorageTestFiles.h"
#include "uBigIni.h"

namespace {

constexpr size_t kMiB = 1024 * 1024;

// Garbage may grow to a quarter of the live text plus 1 MiB before a flush compacts; the live text is
// less than the file written.
void ExpectHeldTextBounded(const TBigIniFile& ini, size_t fileSize)
{
    EXPECT_LE(ini.HeldTextBytes(), fileSize + fileSize / 4 + kMiB) << "file " << fileSize;
}

TEST_F(StorageTest, RewritingANumberedListKeepsTheHeldTextBounded)
{
    // Every round moves the first entry to the end, as moving a task does: every line of the list changes.
    const std::string path = folder.File("list.ini");
    std::vector<std::string> list;
    for (int i = 0; i < 10000; ++i)
        list.push_back("{0000" + std::to_string(i) + "-ABCD-EF01-2345-6789ABCDEF01}");
    TBigIniFile ini(path);
    ini.WriteString("Options", "Notifier", "1");
    for (int round = 0; round < 200; ++round) {
        std::rotate(list.begin(), list.begin() + 1, list.end());
        ini.WriteNumberedList("Content", list);
        ini.WriteInteger("Options", "Round", round);
        ini.UpdateFile();
        ExpectHeldTextBounded(ini, ReadBytes(path).size());
    }
    std::vector<std::string> read;
    ini.ReadNumberedList("Content", read, "");
    EXPECT_EQ(read, list);
    TBigIniFile reread(path);
    EXPECT_EQ(Dump(reread), Dump(ini));
    EXPECT_EQ(reread.ReadInteger("Options", "Round", -1), 199);
}

// Lines in every kind of storage the engine has: read from the file, replaced, appended to a section
// in the middle (which moves its lines out), deleted, squeezed after many deletions, indexed in a
// large section with a duplicate key, and sections erased, added and left empty.
void MakeEveryKindOfLine(TBigIniFile& ini)
{
    ini.WriteString("A", "x", "replaced");
    ini.WriteString("A", "new", "appended in the middle");
    ini.DeleteKey("B", "y");
    for (int i = 0; i < 40; ++i)
        ini.DeleteKey("Many", "k" + std::to_string(i));
    ini.WriteString("Large", "k3", "changed");
    ini.DeleteKey("Large", "k5");
    ini.DeleteKey("Indexed", "k5");
    ini.EraseSection("Gone");
    ini.WriteString("Added", "a", "1");
    ini.WriteString("", "nameless", "2");
    ini.WriteNumberedList("L", {"one", "two"});
}

std::string Fixture()
{
    std::string file = "[A]\r\nx=1\r\nz=2\r\n[B]\r\ny=2\r\nw=3\r\n[Gone]\r\ng=1\r\n[Empty]\r\n[Many]\r\n";
    for (int i = 0; i < 50; ++i)
        file += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    file += "[Large]\r\n";
    for (int i = 0; i < 30; ++i)
        file += "k" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
    file += "K3=second\r\n[Indexed]\r\n";
    for (int i = 0; i < 30; ++i)
        file += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    file += "[L]\r\nCount=1\r\n1=old\r\n";
    return file;
}

// A large value replaced by a short one leaves more than enough garbage for the flush to compact.
void ExpectFlushCompactsUnchanged(TBigIniFile& ini)
{
    ini.WriteString("B", "w", std::string(2 * kMiB, 'w'));
    ini.UpdateFile();
    ini.WriteString("B", "w", "short");
    const std::string before = Dump(ini);
    ini.UpdateFile();
    EXPECT_LT(ini.HeldTextBytes(), 64u * 1024) << "no compaction";
    EXPECT_EQ(Dump(ini), before);
}

TEST_F(StorageTest, CompactionKeepsEveryLineAndLookup)
{
    const std::string path = folder.File("kinds.ini");
    WriteBytes(path, Fixture());
    TBigIniFile ini(path);
    MakeEveryKindOfLine(ini);
    ExpectFlushCompactsUnchanged(ini);
    EXPECT_EQ(ini.ReadString("a", "X", ""), "replaced");
    EXPECT_EQ(ini.ReadString("A", "new", ""), "appended in the middle");
    EXPECT_EQ(ini.ReadString("B", "y", "gone"), "gone");
    EXPECT_EQ(ini.ReadString("Many", "k45", ""), "45");
    EXPECT_EQ(ini.ReadString("Large", "k3", ""), "changed");
    EXPECT_EQ(ini.ReadString("Large", "k5", "gone"), "gone");
    EXPECT_EQ(ini.ReadString("Large", "k29", ""), "v29");
    EXPECT_EQ(ini.ReadString("", "nameless", ""), "2");
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(ini.ReadInteger("Indexed", "k" + std::to_string(i), -1), i == 5 ? -1 : i) << i;

    // Changes after the compaction land where they belong.
    ini.DeleteKey("Large", "k3");
    EXPECT_EQ(ini.ReadString("Large", "k3", ""), "second");
    ini.WriteString("A", "z", "after");
    ini.WriteString("Empty", "e", "filled");
    ini.UpdateFile();
    TBigIniFile afterwards(path);
    EXPECT_EQ(Dump(afterwards), Dump(ini));
    EXPECT_EQ(afterwards.ReadString("A", "z", ""), "after");
    EXPECT_EQ(afterwards.ReadString("Empty", "e", ""), "filled");
}

TEST_F(StorageTest, CompactionAfterArrangingKeepsEveryLine)
{
    // Arranging reorders the sections; compaction moves their lines in that new order.
    const std::string path = folder.File("arranged.ini");
    WriteBytes(path, Fixture());
    TBigIniFile ini(path);
    MakeEveryKindOfLine(ini);
    const std::vector<std::string_view> order{"L", "Large", "A", "Indexed", "B", "Many"};
    ini.ArrangeSections(order);
    ExpectFlushCompactsUnchanged(ini);

    ini.WriteString("Many", "k49", "changed last");
    ini.WriteString("L", "3", "added first");
    ini.WriteString("Empty", "e", "filled");
    ini.UpdateFile();
    TBigIniFile afterwards(path);
    EXPECT_EQ(Dump(afterwards), Dump(ini));
    EXPECT_EQ(afterwards.ReadString("L", "3", ""), "added first");
    EXPECT_EQ(afterwards.ReadString("Many", "k49", ""), "changed last");
    std::vector<std::string> sections;
    afterwards.ReadSections(sections);
    EXPECT_EQ(sections.front(), "L");
}

TEST_F(StorageTest, SmallGarbageIsNotCompacted)
{
    // Copying the live text for a little garbage would cost more than it frees.
    const std::string path = folder.File("small.ini");
    WriteBytes(path, Fixture());
    TBigIniFile ini(path);
    const size_t held = ini.HeldTextBytes();
    MakeEveryKindOfLine(ini);
    ini.UpdateFile();
    EXPECT_GE(ini.HeldTextBytes(), held);
}

} // namespace
