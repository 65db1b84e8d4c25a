#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TSectionList;

// A colour text that is neither a colour name nor a number.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An INI file held in memory: reads are answered from memory, writes change memory, and the whole
// file is rewritten (crash-safely) only by UpdateFile, SetFileName or destruction, and only when
// something changed. Text is raw bytes (UTF-8); section and key names compare case-insensitively.
// Input/output errors are thrown as std::system_error carrying the path and the system's reason.
class TBigIniFile {
public:
    explicit TBigIniFile(const std::string& fileName);   // reads the file; "" = no file
    virtual ~TBigIniFile();                               // flushes; an error there is swallowed
    TBigIniFile(const TBigIniFile&) = delete;
    TBigIniFile& operator=(const TBigIniFile&) = delete;

    void SetFileName(const std::string& fileName);
    const std::string& FileName() const;
    bool Modified() const;
    bool DropCommentLines = false, DropLinesWithoutEquals = false, TrimAroundEquals = false,
         StripValueQuotes = false, TrimLineEnds = false;   // read options, applied by SetFileName/ParseFile
    virtual std::string ReadString(const std::string& section, const std::string& key, const std::string& def);
    virtual void WriteString(const std::string& section, const std::string& key, const std::string& value);
    virtual int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def);
    virtual void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    virtual bool ReadBool(const std::string& section, const std::string& key, bool def);
    virtual void WriteBool(const std::string& section, const std::string& key, bool value);
    virtual void ReadSection(const std::string& section, std::vector<std::string>& list);
    virtual void ReadSections(std::vector<std::string>& list);
    virtual void ReadSectionValues(const std::string& section, std::vector<std::string>& list);
    virtual void EraseSection(const std::string& section);
    virtual void DeleteKey(const std::string& section, const std::string& key);
    virtual void GetStrings(std::vector<std::string>& list);
    virtual void UpdateFile();
    virtual void ParseFile(const std::string& fileName);
    // Colours are 32-bit values (0x00BBGGRR); a few have names such as "clRed".
    // ReadColor throws EConvertError for text that is neither a name nor a number.
    virtual int32_t ReadColor(const std::string& section, const std::string& key, int32_t def);
    virtual void WriteColor(const std::string& section, const std::string& key, int32_t value);
    void ReadNumberedList(const std::string& section, std::vector<std::string>& list, const std::string& def);
    void WriteNumberedList(const std::string& section, const std::vector<std::string>& list);

    // Reads that hand out views into the document's own storage instead of copies. The views stay valid
    // until the next call that changes the content, flushes it (UpdateFile, SetFileName, a write of all
    // empty texts) or reads a file (ParseFile). Entries a numbered list lacks view `def` itself.
    // ReadNumberedList also tells whether the section is exactly what WriteNumberedList would write for
    // the entries read ("Count=n" first, then 1 to n in order, nothing else), so that a caller can
    // leave it alone when writing the same list back.
    bool ReadNumberedList(std::string_view section, std::vector<std::string_view>& list, std::string_view def);
    void ReadSection(std::string_view section, std::vector<std::string_view>& keys);
    // One section lookup, then for each key the value ReadString would give, or nullopt when the section
    // has no such key. Without the section: false, all nullopt. `values` must be as long as `keys`.
    bool ReadValues(std::string_view section, std::span<const std::string_view> keys,
                    std::span<std::optional<std::string_view>> values);

    // ReadValues for each of many sections in turn, handed to `visit(i, values)`: faster than one call
    // per section on big documents, as later sections are looked up while earlier ones are read.
    void ReadValuesOfSections(
        std::span<const std::string_view> sections, std::span<const std::string_view> keys,
        const std::function<void(size_t, std::span<const std::optional<std::string_view>>)>& visit);

    // Puts the sections named in `names`, in that order, into the places they hold between the other
    // sections, which stay where they are; names without a section and repeats are passed over. A file
    // whose sections lie in the order a reader asks for them reads fastest.
    void ArrangeSections(std::span<const std::string_view> names);

    // Bytes of text storage held, live or not: read buffers and the text of changed lines.
    size_t HeldTextBytes() const;

private:
    bool ValuesOf(uint32_t section, std::span<const std::string_view> keys,
                  std::span<std::optional<std::string_view>> values, std::span<uint32_t> positions);

    std::string FFileName;
    bool FModified = false;
    std::unique_ptr<TSectionList> FSections;
};

// The number a value's text reads as for ReadInteger (and ReadBool), or nullopt when it is none.
std::optional<int32_t> ParseIniInteger(std::string_view text);

// Moves `entry` to the top of the numbered list in `section` of the INI file (inserting it when new),
// drops items whose file does not exist, keeps at most `maxCount` items and flushes the file.
void AddToRecentList(const std::string& iniFileName, const std::string& section,
                     const std::string& entry, int maxCount);
