#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Case-insensitive comparison of UTF-8 text by Unicode simple case folding.
// Valid UTF-8 sequences compare by their folded code points (so "Ä" equals "ä"),
// bytes that are not valid UTF-8 only ever equal themselves.

char32_t FoldCodePoint(char32_t codePoint);

// The folded form of `text`: equal folded forms mean equal texts.
std::string FoldCase(std::string_view text);

// Appends FoldCase(text) to `out`.
void AppendFoldedCase(std::string& out, std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Orders texts by their folded forms, byte by byte (so by folded code point): <0, 0 or >0.
int CompareIgnoringCase(std::string_view a, std::string_view b);

// A quick look before EqualsIgnoringCase: false when the first bytes are different ASCII characters
// under any case, which settles most mismatches without a call.
inline bool FirstCharsMayMatch(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
        return a.empty() == b.empty();
    const auto x = static_cast<unsigned char>(a[0]), y = static_cast<unsigned char>(b[0]);
    return x == y || (x | y) >= 0x80 || (x | 0x20) == (y | 0x20);
}

// Hash of the folded form; equal for texts that compare equal.
uint64_t HashIgnoringCase(std::string_view text);
