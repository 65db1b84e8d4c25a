#include "uTextOrder.h"

#include "uCaseFold.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

// Every text folded once, side by side in one buffer.
struct FoldedTexts {
    std::string bytes;
    std::vector<size_t> starts;  // text i is bytes[starts[i], starts[i + 1])

    explicit FoldedTexts(const std::vector<std::string_view>& texts)
    {
        size_t total = 0;
        for (const std::string_view text : texts)
            total += text.size();
        // Folding keeps most texts at their size; a spare eighth avoids growing the buffer.
        bytes.reserve(total + total / 8);
        starts.reserve(texts.size() + 1);
        for (const std::string_view text : texts) {
            starts.push_back(bytes.size());
            AppendFoldedCase(bytes, text);
        }
        starts.push_back(bytes.size());
    }
    std::string_view Text(size_t i) const { return std::string_view(bytes).substr(starts[i], starts[i + 1] - starts[i]); }
};

// One text at one depth of the sort: the next eight folded bytes as a big-endian word (so that
// comparing words compares bytes) and how many bytes were left, 9 meaning more follow.
struct Entry {
    uint64_t word;
    uint32_t position;
    uint32_t left;
};

constexpr uint32_t continues = 9;

void LoadAt(Entry& entry, std::string_view text, size_t depth)
{
    const size_t left = text.size() - std::min(depth, text.size());
    uint64_t word = 0;
    for (size_t i = 0; i < 8; ++i)
        word = word << 8 | (i < left ? static_cast<unsigned char>(text[depth + i]) : 0);
    entry.word = word;
    entry.left = uint32_t(std::min<size_t>(left, continues));
}

bool IsOrdered(const std::vector<std::string_view>& texts, bool descending)
{
    for (size_t i = 1; i < texts.size(); ++i) {
        const int order = CompareIgnoringCase(texts[i - 1], texts[i]);
        if (descending ? order < 0 : order > 0)
            return false;
    }
    return true;
}

// Sorts by eight bytes at a time: a run of entries equal so far goes one level deeper, so each
// level is a sort of small integers and the texts themselves are read once per level.
void SortByWords(std::vector<Entry>& entries, const FoldedTexts& folded, bool descending)
{
    const auto before = [descending](const Entry& a, const Entry& b) {
        if (a.word != b.word)
            return descending ? a.word > b.word : a.word < b.word;
        if (a.left != b.left)
            return descending ? a.left > b.left : a.left < b.left;
        return a.position < b.position;
    };
    struct Run {
        size_t begin, end, depth;
    };
    std::vector<Run> runs{{0, entries.size(), 0}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        for (size_t i = run.begin; i < run.end; ++i)
            LoadAt(entries[i], folded.Text(entries[i].position), run.depth);
        std::sort(entries.begin() + long(run.begin), entries.begin() + long(run.end), before);
        for (size_t first = run.begin; first < run.end;) {
            size_t last = first + 1;
            while (last < run.end && entries[last].word == entries[first].word && entries[last].left == continues
                   && entries[first].left == continues)
                ++last;
            if (last - first > 1)
                runs.push_back({first, last, run.depth + 8});
            first = last;
        }
    }
}

} // namespace

std::vector<int> OrderIgnoringCase(const std::vector<std::string_view>& texts, bool descending)
{
    std::vector<int> positions(texts.size());
    std::iota(positions.begin(), positions.end(), 0);
    // Lists are mostly saved in the order they are shown, so this is the common case.
    if (IsOrdered(texts, descending))
        return positions;
    const FoldedTexts folded(texts);
    std::vector<Entry> entries(texts.size());
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].position = uint32_t(i);
    SortByWords(entries, folded, descending);
    for (size_t i = 0; i < entries.size(); ++i)
        positions[i] = int(entries[i].position);
    return positions;
}
