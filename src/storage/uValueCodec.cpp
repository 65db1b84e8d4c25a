/*
 * Stores free text in one-line INI values and reads it back. WriteValue escapes a value only when
 * it holds control bytes, and marks it with a companion flag key. ReadValue undoes the escaping
 * only when the stored text has a backslash and that flag is set. EscapeValue and UnescapeValue
 * are the inverse pair behind this, and DecodedValue gives the same decision to callers that hold
 * the raw texts.
 */
#include "uValueCodec.h"

#include "uBigIni.h"

namespace {

// A value read from a file never holds a line break, so this default tells a missing key apart.
const std::string missingValue = "\n";

int HexDigitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

std::string EscapeValue(std::string_view value)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string stored;
    stored.reserve(value.size() + value.size() / 8 + 4);
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            stored += "\\\\";
        } else if (c == '\r') {
            stored += "\\r";
        } else if (c == '\n') {
            stored += "\\n";
        } else if (byte < 0x20 && c != '\t') {
            stored += "\\x";
            stored += hexDigits[byte >> 4];
            stored += hexDigits[byte & 0x0F];
        } else {
            stored += c;
        }
    }
    return stored;
}

// Sequences the escaping never produces are kept as they stand, so a hand-edited value still reads.
std::string UnescapeValue(std::string_view stored)
{
    std::string value;
    value.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        // A lone backslash at the very end is kept as it stands.
        if (stored[i] != '\\' || i + 1 == stored.size()) {
            value += stored[i];
            continue;
        }
        // \x needs both following characters to be hex digits. In \x4 at the end or \xZ1, only the
        // backslash is written here, and the next passes copy the rest as plain text.
        const char next = stored[i + 1];
        if (next == '\\' || next == 'r' || next == 'n') {
            value += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
            ++i;
        } else if (next == 'x' && i + 3 < stored.size() && HexDigitValue(stored[i + 2]) >= 0
                   && HexDigitValue(stored[i + 3]) >= 0) {
            value += static_cast<char>(HexDigitValue(stored[i + 2]) * 16 + HexDigitValue(stored[i + 3]));
            i += 3;
        } else {
            value += '\\';
        }
    }
    return value;
}

} // namespace

std::string EscapedFlagKey(std::string_view key)
{
    return std::string(key) + ".Escaped";
}

bool NeedsEscaping(std::string_view value)
{
    for (const char c : value) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return true;
    }
    return false;
}

std::string DecodedValue(std::string_view stored, std::optional<std::string_view> flag)
{
    // A flag that is missing, unparsable or 0 leaves the stored text as it is.
    const bool escaped = flag && ParseIniInteger(*flag).value_or(0) != 0;
    return escaped ? UnescapeValue(stored) : std::string(stored);
}

// Every escaped value holds a backslash, so only such values need the flag looked up.
std::string ReadValue(TBigIniFile& ini, const std::string& section, const std::string& key, const std::string& def)
{
    std::string stored = ini.ReadString(section, key, missingValue);
    if (stored == missingValue)
        return def;
    if (stored.find('\\') == std::string::npos)
        return stored;
    const std::string flag = ini.ReadString(section, EscapedFlagKey(key), missingValue);
    return DecodedValue(stored, flag == missingValue ? std::nullopt : std::optional<std::string_view>(flag));
}

void WriteValue(TBigIniFile& ini, const std::string& section, const std::string& key, std::string_view value)
{
    // Deleting the flag on the plain path matters: a leftover flag would make a later read
    // unescape a plain value that happens to hold a backslash.
    if (NeedsEscaping(value)) {
        ini.WriteString(section, key, EscapeValue(value));
        ini.WriteBool(section, EscapedFlagKey(key), true);
    } else {
        ini.WriteString(section, key, std::string(value));
        ini.DeleteKey(section, EscapedFlagKey(key));
    }
}
