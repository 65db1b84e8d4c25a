/*
 * Keeps an INI document in memory as a TSectionList. SetFileName parses the file, and reads look
 * up lines by section and key. Writes change a line only when its text differs, and set FModified
 * when they do. UpdateFile writes the whole document atomically when something changed, and the
 * destructor tries the same. Integers accept several number bases, colours accept names, and
 * numbered lists are read and written in a single pass over their section. AddToRecentList uses
 * its own document to keep a list of recently used files.
 */
#include "uBigIni.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <unordered_set>

#include "uCaseFold.h"
#include "uFileCommit.h"
#include "uIniParser.h"
#include "uSectionList.h"

namespace {

constexpr uint32_t npos = TSectionList::npos;
constexpr std::string_view kCountKey = "Count";

// Hexadecimal digits count in either case. A digit too large for the base is rejected by the
// caller.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "$1F", "x1F" and "0x1F" are hexadecimal, "%101" is binary and "&17" is octal; i is moved past
// the prefix. A lone "0" stays decimal, because hexadecimal needs an x after it.
unsigned TakeBasePrefix(std::string_view text, size_t& i)
{
    if (i >= text.size())
        return 10;
    const char c = text[i];
    if (c == '$' || c == 'x' || c == 'X') {
        ++i;
        return 16;
    }
    if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        i += 2;
        return 16;
    }
    if (c == '%' || c == '&') {
        ++i;
        return c == '%' ? 2 : 8;
    }
    return 10;
}

} // namespace

// Leading blanks, a sign, then decimal digits, or "$"/"x"/"0x" hexadecimal, "%" binary, "&" octal.
// Decimal must fit in 32 signed bits; other bases take up to FFFFFFFF as two's complement.
std::optional<int32_t> ParseIniInteger(std::string_view text)
{
    // Most stored numbers are one digit (flags, priorities): they skip the general rules.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
        return text[0] - '0';
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const unsigned base = TakeBasePrefix(text, i);
    // Text that is empty, only blanks, or only a sign or prefix, such as "-" or "$", is no number.
    if (i == text.size())
        return std::nullopt;
    // "-2147483648" fits, because a negative decimal may reach 0x80000000; "2147483648" does not.
    const uint64_t limit = base != 10 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    uint64_t magnitude = 0;
    // Trailing blanks or any other character make the whole text invalid.
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0 || unsigned(digit) >= base)
            return std::nullopt;
        magnitude = magnitude * base + unsigned(digit);
        // Checked after each digit. The limit is at most FFFFFFFF and the base at most 16, so the
        // product always fits in 64 bits.
        if (magnitude > limit)
            return std::nullopt;
    }
    const auto bits = uint32_t(magnitude);
    // The negation wraps in unsigned arithmetic. "$FFFFFFFF" reads as -1, and "-2147483648" reads
    // as INT32_MIN.
    return int32_t(negative ? 0u - bits : bits);
}

namespace {

// The number a key names when written as WriteInteger writes positive numbers; 0 for any other key.
uint32_t KeyNumber(std::string_view key)
{
    // Only canonical positive decimals count: "12" is 12, while "012", "0" and "2147483648" all
    // give 0.
    if (key.empty() || key.size() > 10 || key[0] == '0')
        return 0;
    uint64_t number = 0;
    for (const char c : key) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + unsigned(c - '0');
    }
    return number <= 0x7FFFFFFF ? uint32_t(number) : 0;
}

const TIniLine* FirstLineWithKey(std::span<const TIniLine> lines, std::string_view key)
{
    const auto found =
        std::find_if(lines.begin(), lines.end(), [key](const TIniLine& line) { return line.KeyIs(key); });
    return found == lines.end() ? nullptr : &*found;
}

bool LineIs(const TIniLine& line, std::string_view key, std::string_view value)
{
    const std::string_view text = line.Text();
    // Compares with "key=value" exactly without building that string. Key "Count" with value "3"
    // matches only the 7 bytes "Count=3".
    return text.size() == key.size() + 1 + value.size() && text.starts_with(key) && text[key.size()] == '='
        && text.ends_with(value);
}

// One pass over the section instead of a lookup per entry; the result is that of reading Count and then
// the keys 1 to Count one by one (number keys compare exactly: no other character folds to a digit).
// Tells whether the section is just what WriteNumberedList writes for the entries read.
template <typename Text>
bool AppendNumberedList(TSectionList& sections, std::string_view section, std::vector<Text>& list,
                        std::string_view def)
{
    const uint32_t s = sections.IndexOf(section);
    if (s == npos)
        return false;
    const std::span<const TIniLine> lines = sections.Lines(s);
    const TIniLine* countLine = FirstLineWithKey(lines, kCountKey);
    const int32_t count = countLine ? ParseIniInteger(countLine->Value()).value_or(0) : 0;
    // A damaged Count must not make millions of entries out of a small file.
    const size_t fileLines = sections.TotalLineCount() + sections.Count();
    // Count=1000000 in a file of 10 lines gives at most 10 plus the number of sections entries.
    // Negative or unreadable Counts give none.
    const size_t entries = std::min(size_t(std::max(count, 0)), fileLines);
    // Slot 0 is unused, so entry numbers index the vector directly.
    std::vector<const TIniLine*> entryLines(entries + 1, nullptr);
    // As written: the Count line first, then every entry in order, each line's number its position.
    size_t position = 0;
    bool inOrder = true;
    for (const TIniLine& line : lines) {
        if (line.Deleted())
            continue;
        const uint32_t number = line.HasKey() ? KeyNumber(line.Key()) : 0;
        // Only the first line with each number is used; later lines with the same number are
        // ignored.
        if (number >= 1 && number <= entries && !entryLines[number])
            entryLines[number] = &line;
        // Position 0 must be the Count line itself, and every later live line must carry its own
        // position as key.
        inOrder = inOrder && (position == 0 ? &line == countLine : number == position);
        ++position;
    }
    list.reserve(list.size() + entries);
    // Missing numbers get def. Count=3 with only keys 1 and 3 gives [value 1, def, value 3].
    for (size_t i = 1; i <= entries; ++i)
        list.emplace_back(entryLines[i] ? entryLines[i]->Value() : def);
    // When countLine is null, either the first live line fails the Count check or there are no
    // lines and the position check fails, so the Count line is read only when present.
    return inOrder && position == entries + 1 && LineIs(*countLine, kCountKey, std::to_string(entries));
}

// Keys in line order; a line without "=" gives the empty text.
template <typename Text>
void AppendKeys(TSectionList& sections, std::string_view section, std::vector<Text>& keys)
{
    const uint32_t s = sections.IndexOf(section);
    if (s == npos)
        return;
    for (const TIniLine& line : sections.Lines(s)) {
        if (!line.Deleted())
            keys.emplace_back(line.HasKey() ? line.Key() : std::string_view());
    }
}

// Whether the live lines of `stored` are `lines`, text for text.
bool SameLiveLines(std::span<const TIniLine> stored, std::span<const TIniLine> lines)
{
    auto line = lines.begin();
    // Deleted lines of the stored section are skipped; `lines` is compared as a whole.
    for (const TIniLine& candidate : stored) {
        if (candidate.Deleted())
            continue;
        if (line == lines.end() || line->Text() != candidate.Text())
            return false;
        ++line;
    }
    return line == lines.end();
}

// Remembers which numbered keys were already seen, for numbers up to any size.
class TNumberSet {
public:
    // Numbers up to denseLimit go into a bit vector and larger ones into a hash set, so a huge
    // Count never sizes the bit vector by itself.
    explicit TNumberSet(size_t denseLimit) : FDense(denseLimit + 1, false) {}
    // True the first time a number is offered.
    bool Insert(uint32_t number)
    {
        if (number < FDense.size()) {
            const bool fresh = !FDense[number];
            FDense[number] = true;
            return fresh;
        }
        return FSparse.insert(number).second;
    }

private:
    std::vector<bool> FDense;
    std::unordered_set<uint32_t> FSparse;
};

// A colour name as written in the file and its numeric value.
struct TNamedColor {
    std::string_view name;
    int32_t value;
};

// Windows-style 0x00BBGGRR values.
constexpr TNamedColor kNamedColors[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080}, {"clGreen", 0x008000},   {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080}, {"clTeal", 0x808000},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},    {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},   {"clWhite", 0xFFFFFF},
};

// A colour without a name becomes "$" followed by 8 hexadecimal digits, for example 0x123456 as
// "$00123456". Negative values become two's complement, which ParseIniInteger reads back as the
// same number.
std::string ColorToText(int32_t value)
{
    for (const TNamedColor& color : kNamedColors) {
        if (color.value == value)
            return std::string(color.name);
    }
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", uint32_t(value));
    return std::string("$") + digits;
}

} // namespace

TBigIniFile::TBigIniFile(const std::string& fileName) : FSections(std::make_unique<TSectionList>())
{
    SetFileName(fileName);
}

TBigIniFile::~TBigIniFile()
{
    // A failed flush is lost here; callers that need to know call UpdateFile themselves.
    try {
        UpdateFile();
    } catch (...) {
        // Nothing can be reported from a destructor; callers that care flush first.
    }
}

void TBigIniFile::SetFileName(const std::string& fileName)
{
    // Pending changes are written to the old file before its sections are dropped.
    UpdateFile();
    FSections->Clear();
    FFileName = fileName;
    if (!fileName.empty())
        ParseFile(fileName);
    FModified = false;
}

const std::string& TBigIniFile::FileName() const
{
    return FFileName;
}

bool TBigIniFile::Modified() const
{
    return FModified;
}

std::string TBigIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def)
{
    const TIniLine* line = FSections->FindLine(section, key);
    return line ? std::string(line->Value()) : def;
}

void TBigIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // An empty key with an empty section and value flushes the file; any other empty-key write
    // erases the whole section.
    if (key.empty()) {
        if (section.empty() && value.empty())
            UpdateFile();
        else
            EraseSection(section);
        return;
    }
    uint32_t s = FSections->IndexOf(section);
    if (s == npos)
        s = FSections->Add(section);
    const uint32_t p = FSections->FindKey(s, key);
    if (p == npos) {
        FSections->AppendLine(s, FSections->MakeLine(key, value));
        FModified = true;
    } else if (!LineIs(FSections->Lines(s)[p], key, value)) {
        FSections->ReplaceLine(s, p, FSections->MakeLine(key, value));
        FModified = true;
    }
}

int32_t TBigIniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def)
{
    const TIniLine* line = FSections->FindLine(section, key);
    // A missing key is parsed as empty text, so a missing key and an unreadable value both give
    // def.
    return ParseIniInteger(line ? line->Value() : std::string_view()).value_or(def);
}

void TBigIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

bool TBigIniFile::ReadBool(const std::string& section, const std::string& key, bool def)
{
    // Any nonzero number reads as true, "2" included. An unreadable value gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TBigIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

int32_t TBigIniFile::ReadColor(const std::string& section, const std::string& key, int32_t def)
{
    // The default is turned into text first, so a missing key goes through the same name and
    // number parsing as a stored value. Unlike ReadInteger, an unreadable value throws.
    const std::string text = ReadString(section, key, ColorToText(def));
    for (const TNamedColor& color : kNamedColors) {
        if (EqualsIgnoringCase(color.name, text))
            return color.value;
    }
    if (const std::optional<int32_t> value = ParseIniInteger(text))
        return *value;
    throw EConvertError("'" + text + "' is not a valid colour value");
}

void TBigIniFile::WriteColor(const std::string& section, const std::string& key, int32_t value)
{
    WriteString(section, key, ColorToText(value));
}

void TBigIniFile::ReadSection(const std::string& section, std::vector<std::string>& list)
{
    AppendKeys(*FSections, section, list);
}

void TBigIniFile::ReadSection(std::string_view section, std::vector<std::string_view>& keys)
{
    AppendKeys(*FSections, section, keys);
}

bool TBigIniFile::ReadValues(std::string_view section, std::span<const std::string_view> keys,
                             std::span<std::optional<std::string_view>> values)
{
    if (values.size() != keys.size())
        throw std::invalid_argument("ReadValues needs one value for every key");
    std::vector<uint32_t> positions(keys.size());
    // For a missing section every value stays empty and the result is false.
    return ValuesOf(FSections->IndexOf(section), keys, values, positions);
}

void TBigIniFile::ReadValuesOfSections(
    std::span<const std::string_view> sections, std::span<const std::string_view> keys,
    const std::function<void(size_t, std::span<const std::optional<std::string_view>>)>& visit)
{
    std::vector<std::optional<std::string_view>> values(keys.size());
    std::vector<uint32_t> positions(keys.size());
    // The same values buffer is refilled for every section, so the span that visit receives is
    // only valid during that call.
    FSections->IndexOfEach(sections, [&](size_t i, uint32_t s) {
        ValuesOf(s, keys, values, positions);
        visit(i, values);
    });
}

void TBigIniFile::ArrangeSections(std::span<const std::string_view> names)
{
    std::vector<bool> listed(FSections->Count());
    std::vector<uint32_t> order;
    order.reserve(names.size());
    FSections->IndexOfEach(names, [&](size_t, uint32_t s) {
        // Unknown names and repeated names are skipped; the first mention of a section decides its
        // place.
        if (s != npos && !listed[s]) {
            listed[s] = true;
            order.push_back(s);
        }
    });
    // The document counts as modified only when Arrange reports a change.
    if (FSections->Arrange(order))
        FModified = true;
}

// `positions` is scratch room, one per key.
bool TBigIniFile::ValuesOf(uint32_t section, std::span<const std::string_view> keys,
                           std::span<std::optional<std::string_view>> values, std::span<uint32_t> positions)
{
    // Cleared first, so keys not found read as empty instead of keeping values from an earlier
    // section.
    std::fill(values.begin(), values.end(), std::nullopt);
    if (section == npos)
        return false;
    FSections->FindKeys(section, keys, positions);
    const std::span<const TIniLine> lines = FSections->Lines(section);
    for (size_t k = 0; k < keys.size(); ++k) {
        if (positions[k] != npos)
            values[k] = lines[positions[k]].Value();
    }
    return true;
}

void TBigIniFile::ReadSections(std::vector<std::string>& list)
{
    // Unlike the ReadSection overloads, this one replaces the list instead of appending to it.
    list.clear();
    for (uint32_t s = 0; s < FSections->Count(); ++s)
        list.emplace_back(FSections->Name(s));
}

void TBigIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& list)
{
    const uint32_t s = FSections->IndexOf(section);
    if (s == npos)
        return;
    for (const TIniLine& line : FSections->Lines(s)) {
        // Each live line is added as its whole "key=value" text.
        if (!line.Deleted())
            list.emplace_back(line.Text());
    }
}

void TBigIniFile::EraseSection(const std::string& section)
{
    const uint32_t s = FSections->IndexOf(section);
    if (s == npos)
        return;
    FSections->Erase(s);
    FModified = true;
}

void TBigIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    const uint32_t s = FSections->IndexOf(section);
    if (s == npos)
        return;
    const uint32_t p = FSections->FindKey(s, key);
    if (p == npos)
        return;
    FSections->DeleteLine(s, p);
    FModified = true;
}

void TBigIniFile::GetStrings(std::vector<std::string>& list)
{
    for (uint32_t s = 0; s < FSections->Count(); ++s) {
        // Sections without a live line are left out. Each written section is followed by one empty
        // string.
        if (FSections->LiveLineCount(s) == 0)
            continue;
        const std::string name(FSections->Name(s));
        list.push_back(std::string("[").append(name).append("]"));
        ReadSectionValues(name, list);
        list.emplace_back();
    }
}

void TBigIniFile::UpdateFile()
{
    if (!FModified)
        return;
    // With no file name the changes are dropped. If the write throws, FModified stays set and the
    // next UpdateFile tries again.
    if (!FFileName.empty())
        WriteFileAtomically(FFileName, [this](TCommitSink& sink) { FSections->Serialize(sink); });
    FModified = false;
    // Compaction runs only after a successful write or when there is no file name.
    FSections->CompactIfWasteful();
}

size_t TBigIniFile::HeldTextBytes() const
{
    return FSections->HeldTextBytes();
}

void TBigIniFile::ParseFile(const std::string& fileName)
{
    TFileContent content;
    // A file that cannot be read leaves the document empty and raises no error.
    if (!ReadWholeFile(fileName, content))
        return;
    const TIniReadOptions options{DropCommentLines, DropLinesWithoutEquals, TrimAroundEquals, StripValueQuotes,
                                  TrimLineEnds};
    if (ParseIniText(std::move(content), options, *FSections))
        FModified = true;
}

void TBigIniFile::ReadNumberedList(const std::string& section, std::vector<std::string>& list, const std::string& def)
{
    AppendNumberedList(*FSections, section, list, def);
}

bool TBigIniFile::ReadNumberedList(std::string_view section, std::vector<std::string_view>& list,
                                   std::string_view def)
{
    return AppendNumberedList(*FSections, section, list, def);
}

// Gives the same section as: write Count, delete the keys 1 to the old Count, write 1 to n, and counts
// as a change only when the section's lines differ from before. Done in one pass over the section.
void TBigIniFile::WriteNumberedList(const std::string& section, const std::vector<std::string>& list)
{
    // The new Count must fit a signed 32-bit number so that reading it back gives the same count.
    if (list.size() > 0x7FFFFFFF)
        throw std::length_error("A numbered list cannot hold more than 2147483647 entries");
    uint32_t s = FSections->IndexOf(section);
    if (s == npos)
        s = FSections->Add(section);
    // Stays valid up to ReplaceLines: nothing before it adds or removes a line.
    const std::span<const TIniLine> before = FSections->Lines(s);
    const TIniLine* countLine = FirstLineWithKey(before, kCountKey);
    const int32_t oldCount = countLine ? ParseIniInteger(countLine->Value()).value_or(0) : 0;
    const std::string newCount = std::to_string(list.size());

    std::vector<TIniLine> after;
    after.reserve(before.size() + list.size() + 1);
    // Sized by the old Count but never beyond the section's line count, so a damaged Count cannot
    // make a huge bit vector.
    TNumberSet deleted(std::min(size_t(std::max(oldCount, 0)), before.size()));
    std::vector<uint32_t> slotOf(list.size() + 1, npos);
    for (auto line = before.begin(); line != before.end(); ++line) {
        if (line->Deleted())
            continue;
        if (&*line == countLine) {
            // The Count line keeps its place and is rebuilt only when its text differs.
            after.push_back(LineIs(*line, kCountKey, newCount) ? *line : FSections->MakeLine(kCountKey, newCount));
            continue;
        }
        const uint32_t number = line->HasKey() ? KeyNumber(line->Key()) : 0;
        // Drops the first line for each old number from 1 to oldCount, like deleting those keys
        // one at a time. With oldCount 3 and keys 1,2,2,3, the first 1, 2 and 3 go and the second
        // 2 stays.
        if (number >= 1 && int64_t(number) <= oldCount && deleted.Insert(number))
            continue;
        // A surviving line whose number is in the new list is reused for that entry, in place;
        // only the first such line is used.
        if (number >= 1 && number <= list.size() && slotOf[number] == npos)
            slotOf[number] = uint32_t(after.size());
        after.push_back(*line);
    }
    // Without an earlier Count line, the new one goes after the existing lines.
    if (!countLine)
        after.push_back(FSections->MakeLine(kCountKey, newCount));
    for (size_t i = 1; i <= list.size(); ++i) {
        const std::string key = std::to_string(i);
        // Entries without a reusable line are appended in order. A reused line is rebuilt only
        // when its text differs.
        if (slotOf[i] == npos)
            after.push_back(FSections->MakeLine(key, list[i - 1]));
        else if (!LineIs(after[slotOf[i]], key, list[i - 1]))
            after[slotOf[i]] = FSections->MakeLine(key, list[i - 1]);
    }
    // Writing the list a section already holds leaves both the lines and FModified as they were.
    if (!SameLiveLines(before, after)) {
        FSections->ReplaceLines(s, std::move(after));
        FModified = true;
    }
}

void AddToRecentList(const std::string& iniFileName, const std::string& section, const std::string& entry,
                     int maxCount)
{
    // Uses a document of its own on the settings file, separate from any other open document.
    TBigIniFile ini(iniFileName);
    std::vector<std::string> items;
    ini.ReadNumberedList(section, items, "");
    const auto known = std::find_if(items.begin(), items.end(),
                                    [&entry](const std::string& item) { return EqualsIgnoringCase(item, entry); });
    if (known != items.end())
        std::rotate(items.begin(), known, known + 1);
    else
        items.insert(items.begin(), entry);
    // Entries that are not existing regular files are dropped, which includes the new entry when
    // it names no such file.
    std::erase_if(items, [](const std::string& item) { return !RegularFileExists(item); });
    // A negative maxCount counts as zero and empties the list.
    if (items.size() > size_t(std::max(maxCount, 0)))
        items.resize(size_t(std::max(maxCount, 0)));
    ini.WriteNumberedList(section, items);
    // Flushed here, so a write failure reaches the caller instead of being lost in the destructor.
    ini.UpdateFile();
}
