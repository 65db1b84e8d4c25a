#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "uFileCommit.h"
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
    // A live line whose key equals `key`, ignoring case.
    bool KeyIs(std::string_view key) const
    {
        return !Deleted() && HasKey() && FirstCharsMayMatch(Key(), key) && EqualsIgnoringCase(Key(), key);
    }
    std::string_view Key() const { return {data, KeyLength()}; }
    std::string_view Value() const { return Text().substr(KeyLength() + 1); }

private:
    uint32_t KeyLength() const
    {
        if (keyLength == kNotSearched)
            keyLength = FindEquals();
        return keyLength;
    }

    // Keys are short, so the first bytes are searched eight at a time before handing the rest to
    // memchr, whose call costs more than the search itself on a short key.
    uint32_t FindEquals() const
    {
        constexpr uint32_t kShortKey = 24;
        constexpr uint64_t kOnes = 0x0101010101010101ULL;
        uint32_t i = 0;
        for (; i < kShortKey && size - i >= 8; i += 8) {
            uint64_t word;
            std::memcpy(&word, data + i, 8);
            const uint64_t x = word ^ (kOnes * '=');
            // The lowest flagged byte is the first '=' (the flags above it may be false).
            static_assert(std::endian::native == std::endian::little, "the first byte of a loaded word is its lowest");
            if (const uint64_t flags = (x - kOnes) & ~x & (kOnes * 0x80))
                return i + uint32_t(std::countr_zero(flags)) / 8;
        }
        for (; i < size && i < kShortKey; ++i) {
            if (data[i] == '=')
                return i;
        }
        const void* equals = size > i ? std::memchr(data + i, '=', size - i) : nullptr;
        return equals ? uint32_t(static_cast<const char*>(equals) - data) : kNoKey;
    }
};

// Bump allocator for the text of changed lines; everything is freed at once.
class TTextArena {
public:
    char* Allocate(size_t size);
    std::string_view Copy(std::string_view text);
    void Clear();
    size_t HeldBytes() const { return FHeld; }

private:
    std::vector<std::unique_ptr<char[]>> FBlocks;
    char* FNext = nullptr;
    size_t FLeft = 0;
    size_t FHeld = 0;
};

// All sections of an INI document in file order, each with its lines. Names are kept unique
// (case-insensitive) by the callers; lookups by name and by key go through hash indexes.
// Parsed lines stay views into the read buffer; only changed lines get storage of their own.
// Text no line views any more stays held until a compaction moves the live text into one buffer.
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
    // IndexOf of every name in turn, handed to `visit(i, index)`: fast when the names come in file
    // order; otherwise later names are hashed and their memory fetched while earlier ones are found.
    void IndexOfEach(std::span<const std::string_view> names,
                     const std::function<void(size_t, uint32_t)>& visit) const;
    uint32_t Add(std::string_view name);
    void Erase(uint32_t section);
    // Puts the given sections (each at most once) in the given order into the places they hold
    // between the others, which stay where they are. Returns whether any section moved.
    bool Arrange(std::span<const uint32_t> sections);

    // Lines in order, deleted ones included (see TIniLine::Deleted). Invalidated by any change.
    std::span<const TIniLine> Lines(uint32_t section) const;
    size_t LiveLineCount(uint32_t section) const;
    size_t TotalLineCount() const { return FLiveLines; }

    uint32_t FindKey(uint32_t section, std::string_view key);
    // FindKey of every key, in one pass over a small section.
    void FindKeys(uint32_t section, std::span<const std::string_view> keys, std::span<uint32_t> positions);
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
    TParseMark StartParse(std::unique_ptr<char[]> buffer, size_t bufferBytes);
    uint32_t BeginParsed(std::string_view name);
    void AppendParsed(const TIniLine& line) { FLines.push_back(line); }
    void EndParsed(uint32_t section);
    bool FinishParse(const TParseMark& mark);
    void AbandonParse(const TParseMark& mark);

    // The file layout: per section with live lines, "[name]", its lines and an empty line, all ending in CR LF.
    void Serialize(TCommitSink& sink) const;

    // Bytes of text storage held: read buffers and the text of changed lines, live or not.
    size_t HeldTextBytes() const;
    // Compacts when the text no longer viewed has grown large against the live text.
    void CompactIfWasteful();
    // Moves the names and live lines into one new buffer, squeezes out deleted lines and frees the old
    // storage; every view into it becomes invalid. Does nothing when the new buffer cannot be had.
    void Compact();

private:
    struct TKeyIndex;
    struct TSection;
    struct TTextBuffer {
        std::unique_ptr<char[]> data;
        size_t size = 0;
    };

    uint32_t FindName(std::string_view name, uint64_t hash) const;
    void IndexOfEachHashed(std::span<const std::string_view> names, size_t first,
                           const std::function<void(size_t, uint32_t)>& visit) const;
    void PrefetchSection(uint32_t section) const;
    uint32_t NewSection(std::string_view name, uint64_t hash);
    TSection& Detach(TSection& section);
    void SqueezeDeleted(TSection& section);
    void BuildKeyIndex(TSection& section);
    void RebuildNameIndex();
    void RelayLines();
    std::span<TIniLine> MutableLines(TSection& section);
    size_t LiveTextBytes() const;

    std::vector<TSection> FSections;
    // Lines of the sections that are not detached, each a range; the ranges lie in section order.
    std::vector<TIniLine> FLines;
    TFoldedIndex FNames;
    // Runs of operations on one section find it here without hashing its name again.
    mutable uint32_t FLastFound = npos;
    std::vector<TTextBuffer> FBuffers;
    TTextArena FArena;
    size_t FLiveLines = 0;
};
