/*
 * Parses INI text in place into a TSectionList. ParseIniText strips a byte-order mark, hands the
 * buffer to the list and runs TIniParser, which splits lines with FindLineEnd, opens sections at
 * headers and appends content lines as views into that buffer after the optional rewrites. A throw
 * rolls the list back to its mark; otherwise FinishParse settles duplicates and gives the result.
 */
#include "uIniParser.h"

#include <cstring>
#include <stdexcept>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr char kEndOfText = '\x1A';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Lines end at CR LF, a lone LF or a lone CR, and Ctrl-Z ends the text, so one pass looks for all three.
char* FindLineEnd(char* p, char* end)
{
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i endOfText = _mm_set1_epi8(kEndOfText);
    // Scans 16 bytes at a time; the lowest set bit of the mask is the first matching byte.
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)),
                                           _mm_cmpeq_epi8(chunk, endOfText));
        if (const int mask = _mm_movemask_epi8(found))
            return p + __builtin_ctz(unsigned(mask));
    }
#endif
    // The bytes left after the last whole chunk, or every byte without SSE2.
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n' || *p == kEndOfText)
            return p;
    }
    return end;
}

void DeleteAt(char* line, size_t& size, size_t position)
{
    // Shifts the tail left by one over the deleted byte.
    std::memmove(line + position, line + position + 1, size - position - 1);
    --size;
}

// The optional rewrites of a content line; they only ever shorten it, so they work in place.
size_t ApplyContentOptions(char* line, size_t size, const TIniReadOptions& options)
{
    const auto firstEquals = [&] {
        const void* found = std::memchr(line, '=', size);
        return found ? size_t(static_cast<const char*>(found) - line) : std::string_view::npos;
    };
    if (options.trimAroundEquals) {
        size_t equals = firstEquals();
        if (equals != std::string_view::npos) {
            // Deleting before '=' moves it left, so equals tracks it: "a = b" becomes "a=b".
            for (; equals > 0 && IsBlank(line[equals - 1]); --equals)
                DeleteAt(line, size, equals - 1);
            while (equals + 1 < size && IsBlank(line[equals + 1]))
                DeleteAt(line, size, equals + 1);
        }
    }
    if (options.stripValueQuotes) {
        const size_t equals = firstEquals();
        // Needs a name before '=' and at least two value bytes, so a lone quote is kept.
        if (equals != std::string_view::npos && equals > 0 && size - equals - 1 >= 2) {
            const char quote = line[equals + 1];
            if ((quote == '"' || quote == '\'') && line[size - 1] == quote) {
                // For k="v" (size 5, '=' at 1) the size drops to 4 to cut the closing quote, then
                // the opening one goes, leaving k=v.
                --size;
                DeleteAt(line, size, equals + 1);
            }
        }
    }
    if (options.trimLineEnds) {
        // Drops trailing spaces and control bytes, everything below '!'.
        while (size > 0 && static_cast<unsigned char>(line[size - 1]) < 33)
            --size;
    }
    return size;
}

class TIniParser {
public:
    TIniParser(const TIniReadOptions& options, TSectionList& sections)
        : FOptions(options), FSections(sections),
          FRewritesLines(options.trimAroundEquals || options.stripValueQuotes || options.trimLineEnds)
    {
    }

    void ParseText(char* text, size_t size)
    {
        char* const end = text + size;
        for (char* line = text; line < end;) {
            char* const lineEnd = FindLineEnd(line, end);
            ParseLine(line, size_t(lineEnd - line));
            // Ctrl-Z ends the text even when bytes follow it.
            if (lineEnd == end || *lineEnd == kEndOfText)
                break;
            line = lineEnd + 1;
            // CR LF counts as one line break, not two with an empty line between.
            if (lineEnd[0] == '\r' && line < end && line[0] == '\n')
                ++line;
        }
    }

private:
    static constexpr uint32_t kNoSection = TSectionList::npos;

    void ParseLine(char* line, size_t size)
    {
        // Comment and empty tests look at the raw line, before any rewrite.
        if (size == 0 || (FOptions.dropCommentLines && line[0] == ';'))
            return;
        // A header needs '[' as the first and ']' as the last raw byte; "[]" opens a section with
        // an empty name.
        if (line[0] == '[' && line[size - 1] == ']') {
            BeginSection(std::string_view(line + 1, size - 2));
            return;
        }
        if (FRewritesLines)
            size = ApplyContentOptions(line, size, FOptions);
        // Lines before the first header, or rewritten to nothing, are dropped.
        if (size == 0 || FCurrent == kNoSection)
            return;
        if (FOptions.dropLinesWithoutEquals && !std::memchr(line, '=', size))
            return;
        if (size > TIniLine::kMaxSize)
            throw std::length_error("A line of more than 4 GiB cannot be read");
        // The line points into the text buffer, which the section list owns from StartParse on.
        FSections.AppendParsed(TIniLine{line, uint32_t(size), TIniLine::kNotSearched});
    }

    void BeginSection(std::string_view name)
    {
        // Closes the open section before the next one begins.
        EndSection();
        FCurrent = FSections.BeginParsed(name);
    }

public:
    void EndSection()
    {
        if (FCurrent != kNoSection)
            FSections.EndParsed(FCurrent);
        FCurrent = kNoSection;
    }

private:

    const TIniReadOptions& FOptions;
    TSectionList& FSections;
    const bool FRewritesLines;
    // Stays kNoSection until the first header.
    uint32_t FCurrent = kNoSection;
};

} // namespace

bool ParseIniText(TFileContent content, const TIniReadOptions& options, TSectionList& sections)
{
    char* text = content.data.get();
    size_t size = content.size;
    // Some editors put a byte-order mark in front; it must not hide the first header.
    if (std::string_view(text, size).starts_with(kByteOrderMark)) {
        text += kByteOrderMark.size();
        size -= kByteOrderMark.size();
    }
    // Moving the unique_ptr keeps its buffer in place, so text stays valid while the list owns it.
    const TSectionList::TParseMark mark = sections.StartParse(std::move(content.data), content.size);
    try {
        TIniParser parser(options, sections);
        parser.ParseText(text, size);
        // The last section has no following header to close it.
        parser.EndSection();
    } catch (...) {
        // Rolls the list back to its state before this parse, then rethrows.
        sections.AbandonParse(mark);
        throw;
    }
    // Of two sections with the same name the first one wins; the later one's lines are dropped.
    return sections.FinishParse(mark);
}
