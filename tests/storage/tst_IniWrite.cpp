/*
 * Checks the exact bytes TBigIniFile writes and when Modified() reports a change. Each WriteCase
 * row takes the same path: an optional seed file, the change lambda, a Modified() check,
 * UpdateFile(), and then a byte-for-byte comparison of the file. The plain tests cover reading
 * back what was written, flushes caused by destruction, by SetFileName and by an all-empty write,
 * an object with no file, an emptied section, repeated flushes, and deletions inside a large
 * section. Every expected output has CRLF line ends, one blank line after each section and no byte
 * order mark.
 */
#include <gtest/gtest.h>

#include <functional>

#include "IniDump.h"
#include "StorageTestFiles.h"
#include "uBigIni.h"

namespace {

// One table row; the name field becomes the gtest parameter suffix through the name generator
// passed to INSTANTIATE_TEST_SUITE_P.
struct WriteCase {
    const char* name;
    std::string file;                       // content before; "" = no file
    std::function<void(TBigIniFile&)> change;
    bool modified;                          // Modified() after the change
    std::string expected;                   // file after UpdateFile
};

class WriteLayout : public StorageTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteLayout, WritesTheEngineLayout)
{
    const WriteCase& c = GetParam();
    const std::string path = folder.File("write.ini");
    // An empty file field leaves the path absent, so the constructor finds no file; a row
    // therefore cannot seed a zero-byte file.
    if (!c.file.empty())
        WriteBytes(path, c.file);
    TBigIniFile ini(path);
    c.change(ini);
    // Modified() is checked before the flush, because the flush clears it whether or not anything
    // changed.
    EXPECT_EQ(ini.Modified(), c.modified);
    ini.UpdateFile();
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ReadBytes(path), c.expected);
}

// Already in the written layout, so rows that change nothing expect these exact bytes back.
const std::string kTwoSections = "[S]\r\nkey=v\r\n\r\n[T]\r\nx=1\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Changes, WriteLayout,
    ::testing::Values(
        WriteCase{"NewFile",
                  "",
                  [](TBigIniFile& ini) {
                      // New sections are appended in first-write order, and the later key for S
                      // goes into S's block rather than after T, giving a=1, c=3 and then [T] b=2.
                      ini.WriteString("S", "a", "1");
                      ini.WriteString("T", "b", "2");
                      ini.WriteString("S", "c", "3");
                  },
                  true, "[S]\r\na=1\r\nc=3\r\n\r\n[T]\r\nb=2\r\n\r\n"},
        WriteCase{"ReplaceKeepsThePlace", kTwoSections, [](TBigIniFile& ini) { ini.WriteString("s", "KEY", "w"); },
                  true, "[S]\r\nKEY=w\r\n\r\n[T]\r\nx=1\r\n\r\n"},
        WriteCase{"KeyCaseChangeIsAChange", kTwoSections, [](TBigIniFile& ini) { ini.WriteString("S", "Key", "v"); },
                  true, "[S]\r\nKey=v\r\n\r\n[T]\r\nx=1\r\n\r\n"},
        WriteCase{"SameLineIsNoChange", kTwoSections, [](TBigIniFile& ini) { ini.WriteString("S", "key", "v"); },
                  false, kTwoSections},
        WriteCase{"SectionKeepsTheCaseFirstSeen", kTwoSections, [](TBigIniFile& ini) { ini.WriteString("t", "y", "2"); },
                  true, "[S]\r\nkey=v\r\n\r\n[T]\r\nx=1\r\ny=2\r\n\r\n"},
        WriteCase{"BlanksAroundTheValueKept", "", [](TBigIniFile& ini) { ini.WriteString("S", "k", " v "); }, true,
                  "[S]\r\nk= v \r\n\r\n"},
        WriteCase{"ValueLineBreakWrittenUnchanged", "", [](TBigIniFile& ini) { ini.WriteString("S", "k", "one\r\ntwo"); },
                  true, "[S]\r\nk=one\r\ntwo\r\n\r\n"},
        WriteCase{"EmptyKeyErasesTheSection", kTwoSections, [](TBigIniFile& ini) { ini.WriteString("s", "", "x"); },
                  true, "[T]\r\nx=1\r\n\r\n"},
        WriteCase{"EraseMissingSectionIsNoChange", kTwoSections, [](TBigIniFile& ini) { ini.EraseSection("U"); },
                  false, kTwoSections},
        WriteCase{"DeleteKey", kTwoSections, [](TBigIniFile& ini) { ini.DeleteKey("T", "X"); }, true,
                  "[S]\r\nkey=v\r\n\r\n"},
        WriteCase{"DeleteMissingKeyIsNoChange", kTwoSections, [](TBigIniFile& ini) { ini.DeleteKey("T", "y"); }, false,
                  kTwoSections},
        WriteCase{"EmptySectionNameWrittenAsIs", "", [](TBigIniFile& ini) { ini.WriteString("", "k", "v"); }, true,
                  "[]\r\nk=v\r\n\r\n"},
        WriteCase{"KeyWithEqualsAppendsEachTime", "",
                  [](TBigIniFile& ini) {
                      // The key holds '=', so a lookup never matches the earlier line as the same
                      // key, and each write appends another line.
                      ini.WriteString("S", "a=b", "1");
                      ini.WriteString("S", "a=b", "1");
                  },
                  true, "[S]\r\na=b=1\r\na=b=1\r\n\r\n"},
        WriteCase{"ChangeUndoneStillWritesTheSameBytes",
                  "[S]\r\nk=\xC3\x28\xFF\r\n\xE4=\x80\r\n\r\n",
                  [](TBigIniFile& ini) {
                      // Changing the value and then restoring it still leaves Modified() true, yet
                      // the flushed bytes equal the seed, including the other line that was never
                      // touched.
                      ini.WriteString("S", "k", "other");
                      ini.WriteString("S", "k", "\xC3\x28\xFF");
                  },
                  true, "[S]\r\nk=\xC3\x28\xFF\r\n\xE4=\x80\r\n\r\n"},
        WriteCase{"ByteOrderMarkNeverWritten", "\xEF\xBB\xBF[S]\r\nk=v\r\n",
                  [](TBigIniFile& ini) { ini.WriteString("S", "k", "w"); }, true, "[S]\r\nk=w\r\n\r\n"},
        WriteCase{"EdgeTableMixedFile", "a=1\r\n[S]\r\nx=1\r\n\r\n\r\n; note\r\n[T]\r\n",
                  [](TBigIniFile& ini) {
                      // Adding and then deleting y still counts as a change; the flush drops the
                      // line before the first section, the extra blank lines and the empty section
                      // T, keeps the comment line inside S, and writes one blank line after it.
                      ini.WriteString("S", "y", "2");
                      ini.DeleteKey("S", "y");
                  },
                  true, "[S]\r\nx=1\r\n; note\r\n\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// A value containing CRLF is written raw, so after reopening the value ends at the break and "two"
// appears as a separate line of its own.
TEST_F(StorageTest, ValueWithLineBreakReadsBackCut)
{
    const std::string path = folder.File("break.ini");
    {
        // Leaving this block destroys the object, and the destructor's flush creates the file that
        // the second object then reads.
        TBigIniFile ini(path);
        ini.WriteString("S", "k", "one\r\ntwo");
    }
    TBigIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "one");
    EXPECT_EQ(Dump(ini), "[S]|k=one|two");
}

TEST_F(StorageTest, AllEmptyWriteOnlyFlushes)
{
    const std::string path = folder.File("flush.ini");
    TBigIniFile ini(path);
    ini.WriteString("S", "k", "v");
    // With section, key and value all empty, WriteString adds nothing and only flushes, so
    // Modified() ends false and the file already holds S.
    ini.WriteString("", "", "");
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ReadBytes(path), "[S]\r\nk=v\r\n\r\n");
}

TEST_F(StorageTest, DestructionAndSetFileNameFlush)
{
    const std::string first = folder.File("first.ini");
    const std::string second = folder.File("second.ini");
    WriteBytes(second, "[B]\r\ny=2\r\n");
    {
        TBigIniFile ini(first);
        ini.WriteString("A", "x", "1");
        // SetFileName flushes the pending change to the old file first, then loads the new file
        // unmodified.
        ini.SetFileName(second);
        EXPECT_EQ(ReadBytes(first), "[A]\r\nx=1\r\n\r\n");
        EXPECT_EQ(ini.FileName(), second);
        EXPECT_EQ(Dump(ini), "[B]|y=2");
        EXPECT_FALSE(ini.Modified());
        ini.WriteString("B", "y", "3");
    }
    // The change made after the switch reaches the second file only through the flush done by the
    // destructor.
    EXPECT_EQ(ReadBytes(second), "[B]\r\ny=3\r\n\r\n");
}

TEST_F(StorageTest, ObjectWithoutFileForgetsChangesAtFlush)
{
    // With an empty path the flush has nowhere to write; it clears Modified() while the value
    // stays readable in memory.
    TBigIniFile ini("");
    ini.WriteString("S", "k", "v");
    EXPECT_TRUE(ini.Modified());
    ini.UpdateFile();
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
}

TEST_F(StorageTest, EmptiedSectionIsListedButNotWritten)
{
    const std::string path = folder.File("emptied.ini");
    WriteBytes(path, "[S]\r\nk=v\r\n[T]\r\nx=1\r\n");
    TBigIniFile ini(path);
    ini.DeleteKey("S", "k");
    // Deleting the last key of S keeps S out of the written file, yet Dump still lists the empty
    // section header.
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(path), "[T]\r\nx=1\r\n\r\n");
    EXPECT_EQ(Dump(ini), "[S]|[T]|x=1");
    ini.WriteString("S", "k", "again");
    ini.UpdateFile();
    // Writing to the emptied S brings it back in its old place, ahead of T.
    EXPECT_EQ(ReadBytes(path), "[S]\r\nk=again\r\n\r\n[T]\r\nx=1\r\n\r\n");
}

TEST_F(StorageTest, ManyFlushesKeepTheContent)
{
    // Each flush moves the lines into the written text; reads must keep working across that.
    const std::string path = folder.File("many.ini");
    TBigIniFile ini(path);
    // Fifty keys are spread over seven sections and rewritten in five rounds, with a flush after
    // each; the last round uses round 4, so key i ends as i*4.
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 50; ++i)
            ini.WriteInteger("S" + std::to_string(i % 7), "k" + std::to_string(i), i * round);
        ini.UpdateFile();
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(ini.ReadInteger("s" + std::to_string(i % 7), "K" + std::to_string(i), -1), i * 4);
    TBigIniFile reread(path);
    // Reopening the flushed file must give the same Dump as the object that wrote it.
    EXPECT_EQ(Dump(reread), Dump(ini));
}

} // namespace

namespace {

TEST_F(StorageTest, DeletingMostKeysOfALargeSection)
{
    // Large sections are searched through an index that deletions must keep right.
    for (const bool withDuplicates : {false, true}) {
        // No file is involved; all work happens in memory.
        TBigIniFile ini("");
        std::vector<std::string> expected;
        for (int i = 0; i < 100; ++i)
            ini.WriteInteger("S", "k" + std::to_string(i), i);
        if (withDuplicates)
            ini.WriteString("S", "k0=dup", "1"); // a second line with the key k0
        for (int i = 0; i < 100; ++i) {
            if (i % 5 != 0) {
                // Each multiple of 5 stays and 80 keys go; DeleteKey uses the upper-case K, and
                // each deleted key must be unreadable at once.
                ini.DeleteKey("S", "K" + std::to_string(i));
                EXPECT_EQ(ini.ReadInteger("S", "k" + std::to_string(i), -1), -1) << i;
            }
        }
        for (int i = 0; i < 100; ++i) {
            const int32_t value = ini.ReadInteger("S", "k" + std::to_string(i), -1);
            // k0 still reads 0 in the duplicate run, because the lookup finds the first k0 line
            // and not the later k0=dup line.
            EXPECT_EQ(value, i % 5 == 0 ? i : -1) << i;
            if (value >= 0)
                expected.push_back("k" + std::to_string(i) + "=" + std::to_string(i));
        }
        if (withDuplicates)
            expected.push_back("k0=dup=1");
        // k1 was deleted, so writing it again appends a line at the end of the section, after the
        // duplicate line.
        ini.WriteString("S", "k1", "back");
        expected.push_back("k1=back");
        std::vector<std::string> lines;
        ini.ReadSectionValues("S", lines);
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(ini.ReadString("S", "k1", ""), "back");
    }
}

} // namespace
