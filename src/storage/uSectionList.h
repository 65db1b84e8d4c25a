#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "uFoldedIndex.h"

// One stored line: a view into a read buffer or into owned storage.
struct TIniLine {
    static constexpr uint32_t kNoKey = UINT32_MAX;
    static constexpr uint32_t kNotSearched = UINT32_MAX - 1;
    static constexpr size_t kMaxSize = UINT32_MAX - 2;

    const char* data = nullptr;
    uint32_t size = 0; // 0 marks a deleted line; stored lines are never empty
    // Position of the first '='. Read lines look for it on first use: most lines of a large file never need it.
    mutable uint32_t keyLength = kNoKey;

    std::string_view Text() const { return {data, size}; }
    bool Deleted() const { return size == 0; }
    bool HasKey() const { return KeyLength() != kNoKey; }
    std::string_view Key() const { return {data, KeyLength()}; }
    std::string_view Value() const { return Text().substr(KeyLength() + 1); }

private:
    uint32_t KeyLength() const
    {
        if (keyLength == kNotSearched) {
            const void* equals = std::memchr(data, '=', size);
            keyLength = equals ? uint32_t(static_cast<const char*>(equals) - data) : kNoKey;
        }
        return keyLength;
    }
};

// Bump allocator for the text of changed lines; everything is freed at once.
class TTextArena {
public:
    char* Allocate(size_t size);
    std::string_view Copy(std::string_view text);
    void Clear();

private:
    std::vector<std::unique_ptr<char[]>> FBlocks;
    char* FNext = nullptr;
    size_t FLeft = 0;
};

// The serialised content of a section list, ready to become its storage once written.
struct TFlushImage {
    std::unique_ptr<char[]> text;
    size_t size = 0;
    std::vector<TIniLine> lines;        // every live line, viewing `text`
    std::vector<uint32_t> firstLine;    // per section: where its lines start in `lines`
    std::vector<size_t> nameOffset;     // per section: where its name starts in `text`, if it was written

    std::string_view Text() const { return {text.get(), size}; }
};

// All sections of an INI document in file order, each with its lines. Names are kept unique
// (case-insensitive) by the callers; lookups by name and by key go through hash indexes.
// Parsed lines stay views into the read buffer; only changed lines get storage of their own.
class TSectionList {
public:
    static constexpr uint32_t npos = TFoldedIndex::npos;

    TSectionList();
    ~TSectionList();
    TSectionList(const TSectionList&) = delete;
    TSectionList& operator=(const TSectionList&) = delete;

    void Clear();
    uint32_t Count() const;
    std::string_view Name(uint32_t section) const;
    uint32_t IndexOf(std::string_view name) const;
    uint32_t Add(std::string_view name);
    void Erase(uint32_t section);

    // Lines in order, deleted ones included (see TIniLine::Deleted). Invalidated by any change.
    std::span<const TIniLine> Lines(uint32_t section) const;
    size_t LiveLineCount(uint32_t section) const;
    size_t TotalLineCount() const { return FLiveLines; }

    uint32_t FindKey(uint32_t section, std::string_view key);
    // The first line with `key` in `section`, or nullptr; valid until the next change.
    const TIniLine* FindLine(std::string_view section, std::string_view key);
    TIniLine MakeLine(std::string_view key, std::string_view value);
    void AppendLine(uint32_t section, const TIniLine& line);
    // The new line's key must equal the old one's (case-insensitive).
    void ReplaceLine(uint32_t section, uint32_t position, const TIniLine& line);
    void DeleteLine(uint32_t section, uint32_t position);
    void ReplaceLines(uint32_t section, std::vector<TIniLine> lines);

    // Reading a file: StartParse keeps the buffer the lines will view; each section takes the lines
    // appended between BeginParsed and EndParsed. FinishParse indexes the new sections and drops every
    // one named like an earlier section (returning whether it did); AbandonParse undoes the whole read.
    struct TParseMark {
        uint32_t sections;
        size_t lines;
    };
    TParseMark StartParse(std::unique_ptr<char[]> buffer, size_t textBytes);
    uint32_t BeginParsed(std::string_view name);
    void AppendParsed(const TIniLine& line) { FLines.push_back(line); }
    void EndParsed(uint32_t section);
    bool FinishParse(const TParseMark& mark);
    void AbandonParse(const TParseMark& mark);

    TFlushImage Serialize() const;
    // After the image was written: its text becomes the only storage.
    void Adopt(TFlushImage image);

private:
    struct TKeyIndex;
    struct TSection;

    uint32_t FindName(std::string_view name, uint64_t hash) const;
    uint32_t NewSection(std::string_view name, uint64_t hash);
    TSection& Detach(TSection& section);
    void Compact(TSection& section);
    void BuildKeyIndex(TSection& section);
    void RebuildNameIndex();
    std::span<TIniLine> MutableLines(TSection& section);

    std::vector<TSection> FSections;
    std::vector<TIniLine> FLines; // lines of the sections that are still ranges in here
    TFoldedIndex FNames;
    // Runs of operations on one section find it here without hashing its name again.
    mutable uint32_t FLastFound = npos;
    std::vector<std::unique_ptr<char[]>> FBuffers;
    TTextArena FArena;
    size_t FLiveLines = 0;
};
