#pragma once

#include <cstddef>
#include <string_view>

// Decodes the well-formed UTF-8 sequence at the start of `text` (RFC 3629: no overlong forms,
// no surrogates, nothing above U+10FFFF). Returns its length, or 0 when there is none.
size_t DecodeUtf8(std::string_view text, char32_t& codePoint);

// Writes the UTF-8 form of `codePoint` to `out` (room for 4 bytes) and returns its length.
size_t EncodeUtf8(char32_t codePoint, char* out);
