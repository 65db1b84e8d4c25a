// Feeds arbitrary bytes to the INI parser. Besides crashes and sanitizer reports it checks that
// parse -> write -> parse gives the same non-empty sections with the same lines, that writing
// that second result gives the very same bytes, that a compaction changes none of it, and that
// sections arranged in reverse order stay whole and are found by name in any order.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "uCaseFold.h"
#include "uIniParser.h"
#include "uSectionList.h"

namespace {

TFileContent Copy(const uint8_t* data, size_t size)
{
    TFileContent content;
    content.data = std::make_unique<char[]>(size + 1);
    if (size != 0)
        std::memcpy(content.data.get(), data, size);
    content.size = size;
    return content;
}

struct TSectionDump {
    std::string name;
    std::vector<std::string> lines;
    bool operator==(const TSectionDump&) const = default;
};

std::vector<TSectionDump> Sections(const TSectionList& sections, bool withEmpty)
{
    std::vector<TSectionDump> dump;
    for (uint32_t s = 0; s < sections.Count(); ++s) {
        if (!withEmpty && sections.LiveLineCount(s) == 0)
            continue;
        TSectionDump& section = dump.emplace_back();
        section.name = sections.Name(s);
        for (const TIniLine& line : sections.Lines(s)) {
            if (!line.Deleted())
                section.lines.emplace_back(line.Text());
        }
    }
    return dump;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Every key lookup must find the first line that has the key.
void CheckKeyLookups(TSectionList& sections)
{
    for (uint32_t s = 0; s < sections.Count(); ++s) {
        const std::vector<TIniLine> lines(sections.Lines(s).begin(), sections.Lines(s).end());
        for (uint32_t p = 0; p < lines.size(); ++p) {
            if (!lines[p].HasKey())
                continue;
            const uint32_t found = sections.FindKey(s, lines[p].Key());
            Require(found <= p && EqualsIgnoringCase(lines[found].Key(), lines[p].Key()));
        }
    }
}

std::string Written(const TSectionList& sections)
{
    std::string text;
    TCommitSink sink([&text](std::string_view bytes) { text.append(bytes); });
    sections.Serialize(sink);
    sink.Flush();
    return text;
}

// Names in file order and reversed must each lead to their own section.
void CheckLookupsInAnyOrder(const TSectionList& sections)
{
    std::vector<std::string_view> names;
    for (uint32_t s = 0; s < sections.Count(); ++s)
        names.push_back(sections.Name(s));
    sections.IndexOfEach(names, [&](size_t i, uint32_t found) { Require(found == i); });
    std::reverse(names.begin(), names.end());
    sections.IndexOfEach(names, [&](size_t i, uint32_t found) { Require(found == names.size() - 1 - i); });
}

void CheckArrangedInReverse(TSectionList& sections)
{
    std::vector<TSectionDump> expected = Sections(sections, true);
    std::reverse(expected.begin(), expected.end());
    std::vector<uint32_t> reversed(sections.Count());
    std::iota(reversed.rbegin(), reversed.rend(), 0);
    sections.Arrange(reversed);
    Require(Sections(sections, true) == expected);
    CheckLookupsInAnyOrder(sections);
    CheckKeyLookups(sections);
}

TIniReadOptions OptionsFrom(uint8_t bits)
{
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size != 0) {
        TSectionList withOptions;
        ParseIniText(Copy(data, size), OptionsFrom(data[0]), withOptions);
        CheckKeyLookups(withOptions);
    }

    TSectionList first;
    ParseIniText(Copy(data, size), {}, first);
    const std::string written = Written(first);

    TSectionList second;
    ParseIniText(Copy(reinterpret_cast<const uint8_t*>(written.data()), written.size()), {}, second);
    Require(Sections(first, false) == Sections(second, false));
    Require(Written(second) == written);

    // After a compaction the lines view the new buffer; they must still read and write the same.
    const std::vector<TSectionDump> before = Sections(first, false);
    first.Compact();
    Require(Sections(first, false) == before);
    Require(Written(first) == written);
    CheckKeyLookups(first);
    CheckLookupsInAnyOrder(first);
    CheckArrangedInReverse(second);
    return 0;
}
