#pragma once

#include <optional>
#include <string>
#include <string_view>

class TBigIniFile;

// How a value the user typed or pasted is kept in a one-line INI value.
//
// A value without control bytes (tab allowed) is stored as it is, "Notes=text": the form every
// earlier file uses, so those files read exactly as before, backslashes and all.
// Any other value is stored escaped and flagged by a companion key "Notes.Escaped=1":
//   "\" -> "\\",  CR -> "\r",  LF -> "\n",  any other byte below 0x20 except tab -> "\xHH".
// The escaped form holds no line break and no Ctrl-Z (which ends the text for the reader), so a
// value can neither end its own line nor create or change another key or section. Writing a
// plain value again removes the flag. Keys are the program's own names.
std::string ReadValue(TBigIniFile& ini, const std::string& section, const std::string& key, const std::string& def);
void WriteValue(TBigIniFile& ini, const std::string& section, const std::string& key, std::string_view value);

// For readers that look values up themselves: the companion key that flags `key`'s value as stored
// escaped, and the value ReadValue gives from the stored text and that flag's text (nullopt: no flag).
std::string EscapedFlagKey(std::string_view key);
std::string DecodedValue(std::string_view stored, std::optional<std::string_view> flag);

// True when the value must be stored escaped.
bool NeedsEscaping(std::string_view value);
