/*
 * Checks the view-based readers of TBigIniFile, namely ReadValues, ReadValuesOfSections and the
 * string_view overloads of ReadNumberedList and ReadSection. Their results must match what
 * ReadString and the copying overloads give for the same object. Each parameterized test writes a
 * file, opens it, optionally applies a Change such as DeleteKey or WriteString, and then compares
 * both paths. Edits made after opening must therefore show through both. Views are turned into
 * strings before the comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "StorageTestFiles.h"
#include "uBigIni.h"

namespace {

using Strings = std::vector<std::string>;
using Change = std::function<void(TBigIniFile&)>;

// Turns the views into std::string copies so they can be compared with a Strings vector.
std::vector<std::string> Copies(const std::vector<std::string_view>& views)
{
    return {views.begin(), views.end()};
}

// The appended K7 differs from k7 only in case, so a lookup of k7 must return "7", the first
// match. Key k40 is never written.
std::string LargeSection()
{
    // More lines than a section is searched through directly: lookups go through its key index.
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    return lines + "K7=second\r\n";
}

// found is what ReadValues must return, that is, whether the section exists. In expected, nullopt
// marks a key that has no value.
struct ValuesCase {
    const char* name;
    std::string file;
    Change change; // applied after opening; may be empty
    std::string section;
    std::vector<std::string_view> keys;
    bool found;
    std::vector<std::optional<std::string>> expected;
};

class ReadValues : public StorageTest, public ::testing::WithParamInterface<ValuesCase> {};

// Every slot is prefilled with "stale", so the test shows that ReadValues overwrites each one,
// setting nullopt for absent keys. Each expected entry must also equal what ReadString returns,
// with nullopt mapped to "<default>".
TEST_P(ReadValues, GivesWhatReadStringFinds)
{
    const ValuesCase& c = GetParam();
    const std::string path = folder.File("values.ini");
    WriteBytes(path, c.file);
    TBigIniFile ini(path);
    if (c.change)
        c.change(ini);
    std::vector<std::optional<std::string_view>> values(c.keys.size(), std::string_view("stale"));
    EXPECT_EQ(ini.ReadValues(c.section, c.keys, values), c.found);
    std::vector<std::optional<std::string>> copies;
    for (const std::optional<std::string_view>& value : values)
        copies.push_back(value ? std::optional<std::string>(*value) : std::nullopt);
    EXPECT_EQ(copies, c.expected);
    for (size_t k = 0; k < c.keys.size(); ++k) {
        const std::string key(c.keys[k]);
        EXPECT_EQ(ini.ReadString(c.section, key, "<default>"), c.expected[k].value_or("<default>")) << key;
    }
    // Reading many sections at once, repeats and missing ones among them, gives each the same.
    const std::vector<std::string_view> sections(20, c.section);
    // mixed holds the section, then a name no file uses, then 20 repeats. The callback must run
    // once per entry in this order, with its index in i.
    std::vector<std::string_view> mixed{c.section, "{no such section}"};
    mixed.insert(mixed.end(), sections.begin(), sections.end());
    size_t visited = 0;
    ini.ReadValuesOfSections(mixed, c.keys, [&](size_t i, std::span<const std::optional<std::string_view>> batch) {
        EXPECT_EQ(i, visited++);
        for (size_t k = 0; k < c.keys.size(); ++k) {
            // Index 1 is the missing section, so every key is nullopt. When the section itself is
            // missing, all batches are nullopt.
            const std::optional<std::string> expected = i == 1 || !c.found ? std::nullopt : c.expected[k];
            EXPECT_EQ(batch[k] ? std::optional<std::string>(*batch[k]) : std::nullopt, expected) << i << " " << k;
        }
    });
    EXPECT_EQ(visited, mixed.size());
}

// [Other] also has a Title, so a wrong-section match would show. Notes is empty, and Priority's
// value contains '='.
const std::string kTask = "[Other]\r\nTitle=other\r\n[{A}]\r\nTitle=Buy milk\r\nComplete=1\r\nNotes=\r\n"
                          "Progress=50\r\nPriority=a=b\r\n";

// "{a}" finds "{A}" and keys match in any case and order. An existing section with no keys asked
// for still returns true. Deleting the first of two duplicate keys exposes the second. In the
// large section, the deleted k3 and the never-written k40 must both be missing.
INSTANTIATE_TEST_SUITE_P(
    Sections, ReadValues,
    ::testing::Values(
        ValuesCase{"MissingSection", kTask, {}, "{B}", {"Title", "Complete"}, false, {std::nullopt, std::nullopt}},
        ValuesCase{"KeysInAnyCaseAndOrder", kTask, {}, "{a}", {"notes", "TITLE", "AssociatedURL", "Priority"}, true,
                   {"", "Buy milk", std::nullopt, "a=b"}},
        ValuesCase{"NoKeys", kTask, {}, "{A}", {}, true, {}},
        ValuesCase{"DuplicateKeyGivesTheFirst", "[S]\r\nk=1\r\nK=2\r\n", {}, "S", {"k"}, true, {"1"}},
        ValuesCase{"DeletedKeyGivesTheNextDuplicate", "[S]\r\nk=1\r\nj=0\r\nK=2\r\n",
                   [](TBigIniFile& ini) { ini.DeleteKey("S", "k"); }, "S", {"k", "j"}, true, {"2", "0"}},
        ValuesCase{"DeletedKeyIsMissing", "[S]\r\nk=1\r\nj=0\r\n", [](TBigIniFile& ini) { ini.DeleteKey("S", "k"); },
                   "S", {"k", "j"}, true, {std::nullopt, "0"}},
        ValuesCase{"ChangedValue", "[S]\r\nk=1\r\n", [](TBigIniFile& ini) { ini.WriteString("S", "k", "new"); }, "S",
                   {"k"}, true, {"new"}},
        ValuesCase{"NoKeyWithoutEqualsOrWithBlanks", "[S]\r\nk\r\nk =x\r\n", {}, "S", {"k", "k "}, true,
                   {std::nullopt, "x"}},
        ValuesCase{"EmptySectionName", "[]\r\nk=v\r\n", {}, "", {"k"}, true, {"v"}},
        ValuesCase{"LargeSection", "[S]\r\n" + LargeSection(), [](TBigIniFile& ini) { ini.DeleteKey("S", "k3"); },
                   "S", {"K39", "k7", "k3", "k40"}, true, {"39", "7", std::nullopt, std::nullopt}}),
    [](const ::testing::TestParamInfo<ValuesCase>& info) { return std::string(info.param.name); });

// Keys are searched for their '=' a word at a time and then by memchr: every length around those steps.
TEST_F(StorageTest, KeysOfEveryLengthAreFound)
{
    // The line of 30 'n' has no '=', so it must never match a key, even one of the same text.
    std::string file = "[S]\r\n=empty key\r\n" + std::string(30, 'n') + "\r\n";
    std::vector<std::string> keys;
    for (size_t length = 1; length <= 40; ++length) {
        // Gives a key of the given length, ending in a letter derived from that length. For
        // example, length 3 gives "kkD" with the value "3=x". The second '=' in each value checks
        // that only the first '=' splits the line.
        keys.push_back(std::string(length - 1, 'k') + char('A' + length % 26));
        file += keys.back() + "=" + std::to_string(length) + "=x\r\n";
    }
    const std::string path = folder.File("lengths.ini");
    WriteBytes(path, file);
    TBigIniFile ini(path);
    for (size_t length = 1; length <= 40; ++length)
        EXPECT_EQ(ini.ReadString("S", keys[length - 1], ""), std::to_string(length) + "=x") << length;
    EXPECT_EQ(ini.ReadString("S", "", ""), "empty key");
    EXPECT_EQ(ini.ReadString("S", std::string(30, 'n'), "not a key"), "not a key");
    // ReadValues must find all 40 keys in one call as well.
    const std::vector<std::string_view> views(keys.begin(), keys.end());
    std::vector<std::optional<std::string_view>> values(views.size());
    ASSERT_TRUE(ini.ReadValues("S", views, values));
    for (size_t k = 0; k < views.size(); ++k)
        EXPECT_EQ(values[k].value_or("<none>"), std::to_string(k + 1) + "=x") << k + 1;
}

// A values vector shorter than keys is rejected with std::invalid_argument.
TEST_F(StorageTest, ReadValuesNeedsOneValuePerKey)
{
    TBigIniFile ini("");
    const std::vector<std::string_view> keys{"a", "b"};
    std::vector<std::optional<std::string_view>> values(1);
    EXPECT_THROW(ini.ReadValues("S", keys, values), std::invalid_argument);
}

// asWritten is what the view overload of ReadNumberedList must return.
struct ListCase {
    const char* name;
    std::string lines; // of section L; "" = no section
    Change change;
    Strings expected;  // after "kept"
    bool asWritten;    // the section is what WriteNumberedList writes for `expected`
};

class NumberedListViews : public StorageTest, public ::testing::WithParamInterface<ListCase> {};

// The section is asked for as "l" against the header [L], and "def" fills entries that are
// missing. Both overloads append after "kept".
TEST_P(NumberedListViews, MatchTheCopies)
{
    const ListCase& c = GetParam();
    const std::string path = folder.File("list.ini");
    WriteBytes(path, c.lines.empty() ? "[Other]\r\nx=1\r\n" : "[L]\r\n" + c.lines);
    TBigIniFile ini(path);
    if (c.change)
        c.change(ini);
    std::vector<std::string_view> views{"kept"};
    EXPECT_EQ(ini.ReadNumberedList(std::string_view("l"), views, std::string_view("def")), c.asWritten);
    Strings expected{"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(Copies(views), expected);
    Strings copies{"kept"};
    ini.ReadNumberedList("l", copies, "def");
    EXPECT_EQ(copies, expected);
}

// true is returned only when, after any change, the section holds exactly "Count=N" followed by 1
// to N in order. Count is found in any case and "01" reads as 1, but the entry key must be exactly
// "1". A count that is not a number, or is negative, gives an empty list. The huge count gives
// four entries, two of them the default.
INSTANTIATE_TEST_SUITE_P(
    Sections, NumberedListViews,
    ::testing::Values(ListCase{"NoSection", "", {}, {}, false},
                      ListCase{"AsWritten", "Count=2\r\n1=a\r\n2=b\r\n", {}, {"a", "b"}, true},
                      ListCase{"EmptyAsWritten", "Count=0\r\n", {}, {}, true},
                      ListCase{"InOrder", "2=b\r\nCount=2\r\n1=a\r\n", {}, {"a", "b"}, false},
                      ListCase{"EntriesOutOfOrder", "Count=2\r\n2=b\r\n1=a\r\n", {}, {"a", "b"}, false},
                      ListCase{"CountInOtherCase", "count=1\r\n1=a\r\n", {}, {"a"}, false},
                      ListCase{"CountWithALeadingZero", "Count=01\r\n1=a\r\n", {}, {"a"}, false},
                      ListCase{"EntryWithALeadingZero", "Count=1\r\n01=a\r\n", {}, {"def"}, false},
                      ListCase{"AnotherKey", "Count=1\r\n1=a\r\nx=y\r\n", {}, {"a"}, false},
                      ListCase{"MissingEntriesGiveTheDefault", "Count=3\r\n2=b\r\n", {}, {"def", "b", "def"}, false},
                      ListCase{"FirstOfDuplicateEntries", "Count=1\r\n1=a\r\n1=b\r\n", {}, {"a"}, false},
                      ListCase{"DeletedEntry", "Count=2\r\n1=a\r\n2=b\r\n",
                               [](TBigIniFile& ini) { ini.DeleteKey("L", "2"); }, {"a", "def"}, false},
                      ListCase{"DeletedExtraLine", "Count=1\r\nx=y\r\n1=a\r\n",
                               [](TBigIniFile& ini) { ini.DeleteKey("L", "x"); }, {"a"}, true},
                      ListCase{"ChangedEntry", "Count=1\r\n1=a\r\n",
                               [](TBigIniFile& ini) { ini.WriteString("L", "1", "new"); }, {"new"}, true},
                      ListCase{"CountNotANumber", "Count=two\r\n1=a\r\n", {}, {}, false},
                      ListCase{"NegativeCount", "Count=-1\r\n1=a\r\n", {}, {}, false},
                      // Bounded by the lines the file has: header, three lines and the other section's two.
                      ListCase{"HugeCountBounded", "Count=2147483647\r\n1=a\r\n2=b\r\n", {}, {"a", "b", "def", "def"},
                               false}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// expected lists the key names that ReadSection must append after "kept".
struct KeysCase {
    const char* name;
    std::string file;
    Change change;
    Strings expected; // after "kept"
};

class SectionKeyViews : public StorageTest, public ::testing::WithParamInterface<KeysCase> {};

// Both overloads are asked for section "s" against [S] and must append the same key names.
TEST_P(SectionKeyViews, MatchTheCopies)
{
    const KeysCase& c = GetParam();
    const std::string path = folder.File("keys.ini");
    WriteBytes(path, c.file);
    TBigIniFile ini(path);
    if (c.change)
        c.change(ini);
    std::vector<std::string_view> views{"kept"};
    ini.ReadSection(std::string_view("s"), views);
    Strings expected{"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(Copies(views), expected);
    Strings copies{"kept"};
    ini.ReadSection("s", copies);
    EXPECT_EQ(copies, expected);
}

// Keys come in file order with duplicates kept. A comment line gives "", and "a=2=3" gives the key
// "a".
INSTANTIATE_TEST_SUITE_P(
    Sections, SectionKeyViews,
    ::testing::Values(KeysCase{"MissingSection", "[T]\r\nk=v\r\n", {}, {}},
                      KeysCase{"FileOrderDuplicatesAndKeylessLines", "[S]\r\nb=1\r\n; note\r\na=2=3\r\nB=4\r\n", {},
                               {"b", "", "a", "B"}},
                      KeysCase{"ChangesSeen", "[S]\r\nb=1\r\na=2\r\n",
                               [](TBigIniFile& ini) {
                                   // The deleted key disappears, and the new key "c" lands after
                                   // the existing "a".
                                   ini.DeleteKey("S", "b");
                                   ini.WriteString("S", "c", "3");
                               },
                               {"a", "c"}}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

} // namespace
