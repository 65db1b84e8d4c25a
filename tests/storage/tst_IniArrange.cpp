/*
 * Tests TBigIniFile::ArrangeSections and ReadValuesOfSections. Arranging puts the listed sections,
 * in list order, into the places those sections held, and the unlisted ones stay where they are.
 * Each arrange case checks Modified, the flushed text, that every key is still found, and that a
 * fresh read of the file lists the sections in the same order. The lookup cases build 500 sections
 * and request them in several orders; each callback must get its index in turn and the same value
 * ReadString gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "StorageTestFiles.h"
#include "uBigIni.h"

namespace {

using Change = std::function<void(TBigIniFile&)>;

// Five sections where A, B and C alternate with X and Y, which are left unlisted, so moved
// sections and ones that stay put both show in the output.
const std::string kFive = "[A]\r\na=1\r\n\r\n[X]\r\nx=1\r\n\r\n[B]\r\nb=1\r\n\r\n[Y]\r\ny=1\r\n\r\n[C]\r\nc=1\r\n\r\n";

struct ArrangeCase {
    const char* name;
    std::vector<std::string_view> names;
    Change change; // after arranging; may be empty
    std::string expected; // the file after a flush; "" = left untouched
};

class ArrangeSections : public StorageTest, public ::testing::WithParamInterface<ArrangeCase> {};

TEST_P(ArrangeSections, FillTheListedSectionsPlaces)
{
    const ArrangeCase& c = GetParam();
    const std::string path = folder.File("arrange.ini");
    WriteBytes(path, kFive);
    TBigIniFile ini(path);
    // Only the listed sections move; with A, B and C listed, they take the first, third and fifth
    // places in list order.
    ini.ArrangeSections(c.names);
    if (c.change)
        c.change(ini);
    // An order that changes nothing must not mark the file modified.
    EXPECT_EQ(ini.Modified(), !c.expected.empty());
    ini.UpdateFile();
    // An empty expected text means the original must come back unchanged.
    const std::string expected = c.expected.empty() ? kFive : c.expected;
    EXPECT_EQ(ReadBytes(path), expected);
    // Lookups follow the sections to their new places, and a fresh read sees the same.
    for (const char* section : {"A", "B", "C", "X", "Y"}) {
        // Each section holds its own lower-case letter as key with value 1, e.g. section B has
        // b=1.
        const std::string key(1, char(std::tolower(section[0])));
        EXPECT_EQ(ini.ReadString(section, key, ""), "1") << section;
    }
    // A fresh read gives the section order on disk, which must match what the arranged ini
    // reports.
    TBigIniFile reread(path);
    std::vector<std::string> before, after;
    ini.ReadSections(before);
    reread.ReadSections(after);
    EXPECT_EQ(before, after);
}

// E.g. OthersKeepTheirPlaces: C, A and B take the places A, B and C held (first, third, fifth)
// while X and Y stay second and fourth. Names match in any case, and unknown or repeated names are
// skipped, so B, Nope, b, A, B acts as B, A.
INSTANTIATE_TEST_SUITE_P(
    Orders, ArrangeSections,
    ::testing::Values(
        ArrangeCase{"OthersKeepTheirPlaces", {"C", "A", "B"}, {},
                    "[C]\r\nc=1\r\n\r\n[X]\r\nx=1\r\n\r\n[A]\r\na=1\r\n\r\n[Y]\r\ny=1\r\n\r\n[B]\r\nb=1\r\n\r\n"},
        ArrangeCase{"NamesInAnyCase", {"y", "x"}, {},
                    "[A]\r\na=1\r\n\r\n[Y]\r\ny=1\r\n\r\n[B]\r\nb=1\r\n\r\n[X]\r\nx=1\r\n\r\n[C]\r\nc=1\r\n\r\n"},
        ArrangeCase{"MissingNamesAndRepeatsPassedOver", {"B", "Nope", "b", "A", "B"}, {},
                    "[B]\r\nb=1\r\n\r\n[X]\r\nx=1\r\n\r\n[A]\r\na=1\r\n\r\n[Y]\r\ny=1\r\n\r\n[C]\r\nc=1\r\n\r\n"},
        ArrangeCase{"AlreadyInOrder", {"A", "B", "C"}, {}, ""},
        ArrangeCase{"NothingListed", {}, {}, ""},
        // The last section's lines grow in place, the others' move out: both must follow the new order.
        ArrangeCase{"LinesAddedAfterwardsStayWithTheirSection", {"C", "B", "A"},
                    [](TBigIniFile& ini) {
                        // After arranging, C is first and A last; lines added to each must land in
                        // that section at its new place, and New is appended after A.
                        ini.WriteString("A", "added", "last");
                        ini.WriteString("C", "added", "first");
                        ini.WriteString("New", "n", "1");
                    },
                    "[C]\r\nc=1\r\nadded=first\r\n\r\n[X]\r\nx=1\r\n\r\n[B]\r\nb=1\r\n\r\n[Y]\r\ny=1\r\n\r\n"
                    "[A]\r\na=1\r\nadded=last\r\n\r\n[New]\r\nn=1\r\n\r\n"}),
    [](const ::testing::TestParamInfo<ArrangeCase>& info) { return std::string(info.param.name); });

// Many sections looked up in a given order, each with the value only it has.
struct LookupOrderCase {
    const char* name;
    std::function<std::vector<std::string>(std::vector<std::string>)> order; // from the names in file order
};

class LookupOrder : public StorageTest, public ::testing::WithParamInterface<LookupOrderCase> {};

TEST_P(LookupOrder, FindsEverySectionInAnyOrder)
{
    // Section {S<n>} holds v=<n>, so a value taken from the wrong section shows.
    constexpr int kSections = 500;
    std::string file;
    std::vector<std::string> inFileOrder;
    for (int s = 0; s < kSections; ++s) {
        inFileOrder.push_back("{S" + std::to_string(s) + "}");
        file += "[" + inFileOrder.back() + "]\r\nv=" + std::to_string(s) + "\r\n";
    }
    const std::string path = folder.File("many.ini");
    WriteBytes(path, file);
    TBigIniFile ini(path);

    const std::vector<std::string> names = GetParam().order(inFileOrder);
    // Views into names, which outlives the call.
    const std::vector<std::string_view> views(names.begin(), names.end());
    const std::vector<std::string_view> keys{"v"};
    size_t visited = 0;
    // The callback must come once per requested name, in order, with i as its position, also for
    // missing and repeated names.
    ini.ReadValuesOfSections(views, keys, [&](size_t i, std::span<const std::optional<std::string_view>> values) {
        EXPECT_EQ(i, visited++);
        const std::string expected = ini.ReadString(names[i], "v", "<none>");
        EXPECT_EQ(values[0] ? std::string(*values[0]) : "<none>", expected) << names[i];
    });
    EXPECT_EQ(visited, names.size());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, LookupOrder,
    ::testing::Values(
        LookupOrderCase{"FileOrder", [](std::vector<std::string> names) { return names; }},
        LookupOrderCase{"Reversed",
                        [](std::vector<std::string> names) {
                            std::reverse(names.begin(), names.end());
                            return names;
                        }},
        // A few out of place, missing or repeated: the in-order walk has to pick up after each.
        LookupOrderCase{"MostlyInOrder",
                        [](std::vector<std::string> names) {
                            // Moves the name at place 10 to place 299, then adds a missing name, a
                            // repeat of a neighbour, a lower-case spelling of {S7} and {S0} again
                            // at the end.
                            std::rotate(names.begin() + 10, names.begin() + 11, names.begin() + 300);
                            names.insert(names.begin() + 50, "{missing}");
                            names.insert(names.begin() + 60, names[59]);
                            names.insert(names.begin() + 100, "{s7}");
                            names.push_back("{S0}");
                            return names;
                        }},
        // Out of order from some point on: the rest goes through the hashed lookups.
        LookupOrderCase{"InOrderThenShuffled",
                        [](std::vector<std::string> names) {
                            // The first 200 stay in file order; the rest are reversed, with two
                            // swapped and a missing name inserted.
                            std::reverse(names.begin() + 200, names.end());
                            std::swap(names[250], names[400]);
                            names.insert(names.begin() + 350, "{missing}");
                            return names;
                        }}),
    [](const ::testing::TestParamInfo<LookupOrderCase>& info) { return std::string(info.param.name); });

} // namespace
