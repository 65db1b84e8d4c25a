#include "uCaseFold.h"

#include "uUtf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

struct FoldPair {
    char32_t original;
    char32_t folded;
};

constexpr FoldPair kSimpleFolds[] = {
#include "uCaseFoldTable.inc"
};

// Code points below this fold through a table of their own: Latin, Greek, Cyrillic and the
// other two-byte scripts are the common non-ASCII letters and skip the search.
constexpr char32_t kDirectFolds = 0x800;

const std::array<char32_t, kDirectFolds>& DirectFolds()
{
    static const std::array<char32_t, kDirectFolds> folds = [] {
        std::array<char32_t, kDirectFolds> table{};
        for (char32_t c = 0; c < kDirectFolds; ++c)
            table[c] = c;
        for (const FoldPair& pair : kSimpleFolds) {
            if (pair.original < kDirectFolds)
                table[pair.original] = pair.folded;
        }
        return table;
    }();
    return folds;
}

// Invalid bytes are written as this marker plus the byte; 0xFF never occurs in UTF-8,
// so they cannot collide with the folded form of valid text.
constexpr unsigned char kInvalidMarker = 0xFF;

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

// One unit of the folded form: an ASCII byte, a folded character or a marked invalid byte.
struct FoldedUnit {
    char bytes[4];
    size_t size;
};

// Folds the unit at `position` and moves `position` past it.
FoldedUnit NextFoldedUnit(std::string_view text, size_t& position)
{
    FoldedUnit unit{};
    const char first = text[position];
    if (static_cast<unsigned char>(first) < 0x80) {
        unit.bytes[0] = AsciiLower(first);
        unit.size = 1;
        ++position;
        return unit;
    }
    char32_t codePoint = 0;
    const size_t length = DecodeUtf8(text.substr(position), codePoint);
    if (length == 0) {
        unit.bytes[0] = char(kInvalidMarker);
        unit.bytes[1] = first;
        unit.size = 2;
        ++position;
        return unit;
    }
    unit.size = EncodeUtf8(FoldCodePoint(codePoint), unit.bytes);
    position += length;
    return unit;
}

// Lower-cases eight ASCII bytes at once.
uint64_t AsciiLowerWord(uint64_t word)
{
    constexpr uint64_t ones = 0x0101010101010101ULL;
    const uint64_t atLeastA = word + ones * (0x80 - 'A');
    const uint64_t aboveZ = word + ones * (0x80 - 'Z' - 1);
    const uint64_t upper = atLeastA & ~aboveZ & (ones * 0x80);
    return word | (upper >> 2);
}

uint64_t Mix(uint64_t hash, uint64_t word)
{
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
    return hash ^ (hash >> 29);
}

constexpr uint64_t kHighBits = 0x8080808080808080ULL;
static_assert(std::endian::native == std::endian::little, "the first byte of a loaded word is its lowest");

uint64_t LoadWord(const char* bytes, size_t size)
{
    uint64_t word = 0;
    std::memcpy(&word, bytes, size);
    return word;
}

// Hash of ASCII text after lower-casing it; nullopt when the text is not all ASCII.
std::optional<uint64_t> HashAsciiLower(std::string_view text)
{
    uint64_t hash = text.size();
    for (size_t i = 0; i < text.size(); i += 8) {
        const uint64_t word = LoadWord(text.data() + i, std::min<size_t>(8, text.size() - i));
        if (word & kHighBits)
            return std::nullopt;
        hash = Mix(hash, AsciiLowerWord(word));
    }
    return hash;
}

// The same hash over bytes taken as they are (a folded form, whose ASCII is lower-case already).
uint64_t HashBytes(std::string_view bytes)
{
    uint64_t hash = bytes.size();
    for (size_t i = 0; i < bytes.size(); i += 8)
        hash = Mix(hash, LoadWord(bytes.data() + i, std::min<size_t>(8, bytes.size() - i)));
    return hash;
}

// Where the bytes of `a` and `b` first differ (their common size when one begins the other).
size_t FirstDifference(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    size_t position = 0;
    for (; common - position >= 8; position += 8) {
        const uint64_t difference = LoadWord(a.data() + position, 8) ^ LoadWord(b.data() + position, 8);
        if (difference)
            return position + size_t(std::countr_zero(difference)) / 8;
    }
    while (position < common && a[position] == b[position])
        ++position;
    return position;
}

bool IsContinuationByte(std::string_view text, size_t position)
{
    return position < text.size() && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80;
}

} // namespace

char32_t FoldCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80)
        return char32_t(AsciiLower(char(codePoint)));
    if (codePoint < kDirectFolds)
        return DirectFolds()[codePoint];
    const auto found = std::lower_bound(std::begin(kSimpleFolds), std::end(kSimpleFolds), codePoint,
                                        [](const FoldPair& pair, char32_t c) { return pair.original < c; });
    return found != std::end(kSimpleFolds) && found->original == codePoint ? found->folded : codePoint;
}

std::string FoldCase(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    AppendFoldedCase(folded, text);
    return folded;
}

void AppendFoldedCase(std::string& out, std::string_view text)
{
    for (size_t position = 0; position < text.size();) {
        // ASCII, the bulk of most texts, goes up to eight bytes at a time: the bytes before the
        // first non-ASCII one are lower-cased right, whatever comes after them in the word.
        if (text.size() - position >= 8) {
            const uint64_t word = LoadWord(text.data() + position, 8);
            const uint64_t high = word & kHighBits;
            const size_t ascii = high ? size_t(std::countr_zero(high)) / 8 : 8;
            if (ascii > 0) {
                const uint64_t lower = AsciiLowerWord(word);
                out.append(reinterpret_cast<const char*>(&lower), ascii);
                position += ascii;
                continue;
            }
        }
        const FoldedUnit unit = NextFoldedUnit(text, position);
        out.append(unit.bytes, unit.size);
    }
}

namespace {

// Compares the folded forms from `start`, a position where both texts have had the same bytes so far.
// Identical bytes fold alike, so the comparison starts where they end, moved back to a unit
// boundary: a byte that is no continuation byte always starts a unit. From there ASCII goes
// eight bytes at a time and everything else unit by unit. No folded unit is a prefix of another
// (UTF-8 is prefix-free and the invalid-byte marker starts no sequence), so units that agree on
// their common bytes are equal.
int CompareFoldedFrom(std::string_view a, std::string_view b, size_t start)
{
    while (start > 0 && (IsContinuationByte(a, start) || IsContinuationByte(b, start)))
        --start;
    size_t positionA = start, positionB = start;
    while (positionA < a.size() && positionB < b.size()) {
        if (a.size() - positionA >= 8 && b.size() - positionB >= 8) {
            const uint64_t x = LoadWord(a.data() + positionA, 8), y = LoadWord(b.data() + positionB, 8);
            if (!((x | y) & kHighBits)) {
                const uint64_t lowerX = AsciiLowerWord(x), lowerY = AsciiLowerWord(y);
                if (lowerX != lowerY) {
                    const int shift = std::countr_zero(lowerX ^ lowerY) & ~7;
                    return int((lowerX >> shift) & 0xFF) - int((lowerY >> shift) & 0xFF);
                }
                positionA += 8;
                positionB += 8;
                continue;
            }
        }
        const auto x = static_cast<unsigned char>(a[positionA]), y = static_cast<unsigned char>(b[positionB]);
        if ((x | y) < 0x80) {
            if (const int order = AsciiLower(char(x)) - AsciiLower(char(y)))
                return order;
            ++positionA;
            ++positionB;
            continue;
        }
        const FoldedUnit unitA = NextFoldedUnit(a, positionA);
        const FoldedUnit unitB = NextFoldedUnit(b, positionB);
        if (const int order = std::memcmp(unitA.bytes, unitB.bytes, std::min(unitA.size, unitB.size)))
            return order;
    }
    return (positionA < a.size()) - (positionB < b.size());
}

} // namespace

int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    return CompareFoldedFrom(a, b, FirstDifference(a, b));
}

// Look-ups mostly meet the very same bytes, which need no folding at all.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    const size_t same = FirstDifference(a, b);
    return (same == a.size() && same == b.size()) || CompareFoldedFrom(a, b, same) == 0;
}

uint64_t HashIgnoringCase(std::string_view text)
{
    if (const std::optional<uint64_t> hash = HashAsciiLower(text))
        return *hash;
    return HashBytes(FoldCase(text));
}
