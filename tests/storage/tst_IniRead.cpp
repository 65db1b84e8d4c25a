/*
 * Checks how TBigIniFile parses a file when it opens it: line breaks, the end of the text, which
 * lines are stored, section headers, duplicate sections, the optional reading rules, key lookup,
 * and missing or unreadable paths. Tests write raw bytes into the StorageTest fixture's folder
 * with WriteBytes and open them. They then compare Dump(ini), in which stored lines appear joined
 * by '|', with the expected text. A file that was only read must not count as modified.
 */
#include <gtest/gtest.h>

#include "IniDump.h"
#include "StorageTestFiles.h"
#include "uBigIni.h"

namespace {

// These are bit flags that one case can combine with '|'. Each maps to one of the object's reading
// properties.
enum Option : unsigned {
    NoOptions = 0,
    DropComments = 1,
    DropWithoutEquals = 2,
    TrimEquals = 4,
    StripQuotes = 8,
    TrimEnds = 16,
};

// options is a combination of Option bits, and file holds the exact bytes written to disk.
struct ReadCase {
    const char* name;
    std::string file;
    unsigned options;
    std::string expected; // Dump() of the object after opening
};

class ReadRules : public StorageTest, public ::testing::WithParamInterface<ReadCase> {};

// The properties are set on an object opened with an empty name, and only then does SetFileName
// load the path, so the options are already in place for that read.
TEST_P(ReadRules, StoresTheLinesAsRead)
{
    const ReadCase& c = GetParam();
    const std::string path = folder.File("read.ini");
    WriteBytes(path, c.file);
    TBigIniFile ini("");
    ini.DropCommentLines = c.options & DropComments;
    ini.DropLinesWithoutEquals = c.options & DropWithoutEquals;
    ini.TrimAroundEquals = c.options & TrimEquals;
    ini.StripValueQuotes = c.options & StripQuotes;
    ini.TrimLineEnds = c.options & TrimEnds;
    ini.SetFileName(path);
    EXPECT_EQ(Dump(ini), c.expected);
    EXPECT_FALSE(ini.Modified());
}

// A line ends at CRLF, LF or a lone CR, and Ctrl-Z ends the text even in mid-line. Empty lines and
// lines before the first header are not stored. A header must start with '[' and end with ']'
// exactly. A later section whose name matches an earlier one regardless of case is dropped
// together with its lines, but Latin-1 bytes compare exactly. Only a byte order mark at the very
// start is skipped. In OptionsInOrder the quotes are stripped while the trailing blanks are still
// present, so they stay.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadRules,
    ::testing::Values(
        ReadCase{"CrLfLfAndLoneCrEndLines", "[S]\r\na=1\nb=2\rc=3\r\n", NoOptions, "[S]|a=1|b=2|c=3"},
        ReadCase{"LastLineWithoutBreak", "[S]\r\na=1", NoOptions, "[S]|a=1"},
        ReadCase{"CrCrLfIsAnEmptyLineAndABreak", "[S]\r\r\na=1\r\r", NoOptions, "[S]|a=1"},
        ReadCase{"CtrlZEndsTheText", "[S]\r\na=1\r\n\x1A\r\nb=2\r\n", NoOptions, "[S]|a=1"},
        ReadCase{"CtrlZKeepsTheStartOfItsLine", "[S]\r\na=1\x1A" "b=2\r\n", NoOptions, "[S]|a=1"},
        ReadCase{"EmptyLinesAreNotStored", "\r\n[S]\r\n\r\n\na=1\r\n\r\n", NoOptions, "[S]|a=1"},
        ReadCase{"LinesBeforeTheFirstHeaderAreDropped", "a=1\r\n; top\r\n[S]\r\nx=1\r\n", NoOptions, "[S]|x=1"},
        ReadCase{"BlankAfterBracketIsNoHeader", "[S]\r\nx=1\r\n[T] \r\ny=2\r\n", NoOptions, "[S]|x=1|[T] |y=2"},
        ReadCase{"BlankBeforeBracketIsNoHeader", "[S]\r\n [T]\r\n", NoOptions, "[S]| [T]"},
        ReadCase{"NonHeaderBeforeAnySectionIsDropped", "[T] \r\nx=1\r\n", NoOptions, ""},
        ReadCase{"EmptySectionName", "[]\r\nx=1\r\n", NoOptions, "[]|x=1"},
        ReadCase{"SingleBracketsAreContent", "[S]\r\n[\r\n]\r\n", NoOptions, "[S]|[|]"},
        ReadCase{"NothingIsTrimmed", "[ S ]\r\n k = v \r\n", NoOptions, "[ S ]| k = v "},
        ReadCase{"SectionsWithoutLinesAreKept", "[A]\r\n[B]\r\nx=1\r\n", NoOptions, "[A]|[B]|x=1"},
        ReadCase{"EdgeTableMixedFile", "a=1\r\n[S]\r\nx=1\r\n\r\n\r\n; note\r\n[T]\r\n", NoOptions,
                 "[S]|x=1|; note|[T]"},
        ReadCase{"DuplicateSectionKeepsTheFirst", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n", NoOptions,
                 "[A]|x=1|[B]|y=2"},
        ReadCase{"DuplicateUnicodeSection", "[\xC3\x84pfel]\r\nx=1\r\n[\xC3\xA4PFEL]\r\ny=2\r\n", NoOptions,
                 "[\xC3\x84pfel]|x=1"},
        ReadCase{"Latin1NamesAreDistinct", "[\xC4]\r\nx=1\r\n[\xE4]\r\ny=2\r\n", NoOptions, "[\xC4]|x=1|[\xE4]|y=2"},
        ReadCase{"InvalidUtf8KeptAsIs", "[S\xFF]\r\nk=\xC3\x28\xA0\r\n", NoOptions, "[S\xFF]|k=\xC3\x28\xA0"},
        ReadCase{"ByteOrderMarkIsSkipped", "\xEF\xBB\xBF[S]\r\nx=1\r\n", NoOptions, "[S]|x=1"},
        ReadCase{"OnlyALeadingByteOrderMarkIsSkipped", "[S]\r\n\xEF\xBB\xBFx=1\r\n", NoOptions, "[S]|\xEF\xBB\xBFx=1"},
        ReadCase{"CommentsKeptByDefault", "[S]\r\n;c\r\nx=1\r\n", NoOptions, "[S]|;c|x=1"},
        ReadCase{"DropCommentLines", "[S]\r\n;c\r\n ;d\r\nx=1\r\n", DropComments, "[S]| ;d|x=1"},
        ReadCase{"DropLinesWithoutEquals", "[S]\r\nno equals\r\nx=1\r\n", DropWithoutEquals, "[S]|x=1"},
        ReadCase{"TrimAroundEquals", "[S]\r\nk \t= \tv \r\n =x\r\nnone \r\n", TrimEquals, "[S]|k=v |=x|none "},
        ReadCase{"StripValueQuotes", "[S]\r\nk=\"v\"\r\nq='w'\r\nm=\"x'\r\n=\"\"\r\nk2=\"\r\nk3=\"\"\r\n",
                 StripQuotes, "[S]|k=v|q=w|m=\"x'|=\"\"|k2=\"|k3="},
        ReadCase{"TrimLineEnds", "[S]\r\nk=v \t\x01\r\n", TrimEnds, "[S]|k=v"},
        ReadCase{"TrimLineEndsNeverStoresABlankLine", "[S]\r\n \t\r\nx=1\r\n", TrimEnds, "[S]|x=1"},
        ReadCase{"OptionsInOrder", "[S]\r\nk = \"v\"  \r\n", TrimEquals | StripQuotes | TrimEnds, "[S]|k=\"v\""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// lines is placed in both [Other] and [S], so a match found in the wrong section would still give
// a value.
struct LookupCase {
    const char* name;
    std::string lines; // of section S
    std::string section;
    std::string key;
    std::string expected; // "<default>" when the default comes back
};

class KeyLookup : public StorageTest, public ::testing::WithParamInterface<LookupCase> {};

// Each case runs twice, first without and then with the filler lines. The filler comes after the
// case's lines, so the first-match rule is tested in both runs, and the failure message names
// which run failed.
TEST_P(KeyLookup, FindsTheFirstMatchingKey)
{
    const LookupCase& c = GetParam();
    const std::string path = folder.File("lookup.ini");
    // The same lookups once in a small section and once in a large one, which is searched through an index.
    std::string filler;
    for (int i = 0; i < 40; ++i)
        filler += "filler" + std::to_string(i) + "=x\r\n";
    for (const std::string& extra : {std::string(), filler}) {
        WriteBytes(path, "[Other]\r\n" + c.lines + "[S]\r\n" + c.lines + extra);
        TBigIniFile ini(path);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected) << (extra.empty() ? "small" : "large");
    }
}

// Section and key match regardless of case, also for UTF-8 names, but Latin-1 bytes must match
// exactly. The key is the whole text before the first '=', blanks included, so "Title " is not
// "Title". The value is everything after that '=', kept verbatim. An empty value is returned as an
// empty string, not as the default. The first of several duplicate keys wins.
INSTANTIATE_TEST_SUITE_P(
    Lines, KeyLookup,
    ::testing::Values(
        LookupCase{"ValueWithEquals", "Title=a=b\r\n", "S", "Title", "a=b"},
        LookupCase{"EmptyValueIsNotTheDefault", "Title=\r\n", "S", "Title", ""},
        LookupCase{"KeyCaseIgnored", "title=x\r\n", "S", "TITLE", "x"},
        LookupCase{"SectionCaseIgnored", "title=x\r\n", "s", "Title", "x"},
        LookupCase{"BlankBeforeEqualsIsPartOfTheKey", "Title =x\r\n", "S", "Title", "<default>"},
        LookupCase{"WholeKeyNotPrefix", "Titles=x\r\n", "S", "Title", "<default>"},
        LookupCase{"FirstOfDuplicateKeys", "k=1\r\nK=2\r\n", "S", "k", "1"},
        LookupCase{"LineWithoutEqualsHasNoKey", "Title\r\n", "S", "Title", "<default>"},
        LookupCase{"EmptyKey", "=v\r\n", "S", "", "v"},
        LookupCase{"MissingSection", "k=1\r\n", "Nowhere", "k", "<default>"},
        LookupCase{"UnicodeKey", "\xC3\x84rger=1\r\n", "S", "\xC3\xA4RGER", "1"},
        LookupCase{"Latin1KeyIsExact", "\xC4=1\r\n", "S", "\xE4", "<default>"},
        LookupCase{"ValueBlanksKept", "k= v \r\n", "S", "k", " v "}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// Reads give their defaults, and UpdateFile with nothing changed does not create the file.
TEST_F(StorageTest, MissingFileGivesEmptyObjectAndNoFile)
{
    const std::string path = folder.File("missing.ini");
    TBigIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("S", "k", 7), 7);
    ini.UpdateFile();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A path whose parent is a regular file opens as an empty object and throws no error.
TEST_F(StorageTest, PathThroughAFileCountsAsMissing)
{
    WriteBytes(folder.File("plain"), "x");
    TBigIniFile ini(folder.File("plain/list.ini"));
    EXPECT_EQ(Dump(ini), "");
}

// Opening a directory throws std::system_error, and its message must contain the path.
TEST_F(StorageTest, FolderInsteadOfFileIsAReadError)
{
    const std::string path = folder.File("folder.ini");
    std::filesystem::create_directory(path);
    try {
        TBigIniFile ini(path);
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

// Reading alone leaves the bytes on disk untouched, including the duplicate [a]. After a write,
// the file on disk has changed once the object's scope ends. In that save the duplicate and its
// line are gone, and each section is followed by an empty line.
TEST_F(StorageTest, DuplicateSectionsStayInTheFileUntilAnotherChange)
{
    const std::string path = folder.File("dup.ini");
    const std::string original = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n";
    WriteBytes(path, original);
    {
        TBigIniFile ini(path);
        EXPECT_EQ(ini.ReadString("A", "z", "def"), "def");
        EXPECT_FALSE(ini.Modified());
    }
    EXPECT_EQ(ReadBytes(path), original);
    {
        TBigIniFile ini(path);
        ini.WriteString("B", "y", "3");
    }
    EXPECT_EQ(ReadBytes(path), "[A]\r\nx=1\r\n\r\n[B]\r\ny=3\r\n\r\n");
}

// ParseFile appends the sections of another file after those already held. Adding only new
// sections does not mark the object modified. Dropping the duplicate [a] from three.ini does,
// while the empty [C] is kept.
TEST_F(StorageTest, ParseFileAddsAfterHeldSectionsAndMarksDroppedDuplicates)
{
    WriteBytes(folder.File("one.ini"), "[A]\r\nx=1\r\n");
    WriteBytes(folder.File("two.ini"), "[B]\r\ny=2\r\n");
    WriteBytes(folder.File("three.ini"), "[C]\r\n[a]\r\nz=3\r\n");
    TBigIniFile ini(folder.File("one.ini"));
    ini.ParseFile(folder.File("two.ini"));
    EXPECT_EQ(Dump(ini), "[A]|x=1|[B]|y=2");
    EXPECT_FALSE(ini.Modified());
    ini.ParseFile(folder.File("three.ini"));
    EXPECT_EQ(Dump(ini), "[A]|x=1|[B]|y=2|[C]");
    EXPECT_TRUE(ini.Modified());
}

// ReadSection appends key names after what the list already holds, and lines without '=' or with
// an empty key give "". ReadSections replaces the list, so "kept" is gone. GetStrings appends the
// text as it would be saved, with an empty line after each section, but leaves out [Empty], which
// has no lines.
TEST_F(StorageTest, ListQueries)
{
    const std::string path = folder.File("lists.ini");
    WriteBytes(path, "[S]\r\na=1\r\nplain\r\n=v\r\n[Empty]\r\n[T]\r\nb=2\r\n");
    TBigIniFile ini(path);
    std::vector<std::string> list{"kept"};
    ini.ReadSection("s", list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "a", "", ""}));
    ini.ReadSectionValues("missing", list);
    ini.ReadSectionValues("T", list);
    EXPECT_EQ(list.back(), "b=2");
    ini.ReadSections(list);
    EXPECT_EQ(list, (std::vector<std::string>{"S", "Empty", "T"}));
    list = {"kept"};
    ini.GetStrings(list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "[S]", "a=1", "plain", "=v", "", "[T]", "b=2", ""}));
}

} // namespace
