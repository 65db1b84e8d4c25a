#include "uTextOrder.h"

#include "uCaseFold.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t keyBytes = 16;

// The first 16 folded bytes as two big-endian words, so that comparing the words compares the
// bytes: most orders are settled there without touching the texts again.
struct SortKey {
    uint64_t high;
    uint64_t low;
    uint32_t prefixSize;  // folded bytes in the key; keyBytes means the text may go on
    uint32_t position;
};

uint64_t BigEndianWord(const char* bytes)
{
    uint64_t word = 0;
    for (size_t i = 0; i < 8; ++i)
        word = word << 8 | static_cast<unsigned char>(bytes[i]);
    return word;
}

SortKey KeyOf(std::string_view text, int position)
{
    char prefix[keyBytes] = {};
    const size_t size = FoldCasePrefix(text, prefix, keyBytes);
    return {BigEndianWord(prefix), BigEndianWord(prefix + 8), uint32_t(size), uint32_t(position)};
}

template <typename T>
int ThreeWay(T a, T b)
{
    return (a > b) - (a < b);
}

} // namespace

std::vector<int> OrderIgnoringCase(const std::vector<std::string_view>& texts, bool descending)
{
    std::vector<SortKey> keys;
    keys.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        keys.push_back(KeyOf(texts[i], int(i)));
    const auto compare = [&texts](const SortKey& a, const SortKey& b) {
        if (a.high != b.high)
            return ThreeWay(a.high, b.high);
        if (a.low != b.low)
            return ThreeWay(a.low, b.low);
        if (a.prefixSize != keyBytes || b.prefixSize != keyBytes)
            return ThreeWay(a.prefixSize, b.prefixSize);
        return CompareIgnoringCase(texts[a.position], texts[b.position]);
    };
    std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
        const int order = compare(a, b);
        if (order != 0)
            return descending ? order > 0 : order < 0;
        return a.position < b.position;
    });
    std::vector<int> positions;
    positions.reserve(keys.size());
    for (const SortKey& key : keys)
        positions.push_back(int(key.position));
    return positions;
}
