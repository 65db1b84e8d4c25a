/*
 * Keeps a power-of-two table of tag and position slots with linear probing, held at most half
 * full. Capacities are always 16 doubled or a bit_ceil, so Mask works.
 */
#include "uFoldedIndex.h"

#include <bit>

namespace {
constexpr size_t kMinimumCapacity = 16;
}

void TFoldedIndex::Insert(uint64_t hash, uint32_t position)
{
    // At most half full keeps the probe runs short.
    if ((FUsed + 1) * 2 > FSlots.size())
        Rehash(std::max(kMinimumCapacity, FSlots.size() * 2));
    // Slots keep only the low 32 bits, which also choose the home slot.
    const auto tag = uint32_t(hash);
    size_t i = tag & Mask();
    while (FSlots[i].position != npos)
        i = (i + 1) & Mask();
    FSlots[i] = {tag, position};
    ++FUsed;
}

void TFoldedIndex::Erase(uint64_t hash, uint32_t position)
{
    if (FSlots.empty())
        return;
    // The slot is found by position, not name; an absent position leaves the table unchanged.
    size_t hole = uint32_t(hash) & Mask();
    while (FSlots[hole].position != position) {
        if (FSlots[hole].position == npos)
            return;
        hole = (hole + 1) & Mask();
    }
    // Backward-shift deletion: pull later members of the probe run into the hole.
    for (size_t next = (hole + 1) & Mask(); FSlots[next].position != npos; next = (next + 1) & Mask()) {
        const size_t home = FSlots[next].tag & Mask();
        // An entry may fill the hole only if its home is not in the cyclic range (hole, next].
        // With mask 15, hole 3, next 5: home 4 stays, home 3 moves.
        const bool homeIsOutsideGap = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (homeIsOutsideGap) {
            FSlots[hole] = FSlots[next];
            hole = next;
        }
    }
    FSlots[hole] = Slot{};
    --FUsed;
}

void TFoldedIndex::Reserve(size_t count)
{
    // For example count 20 asks for 40 slots, rounded to 64.
    const size_t wanted = std::bit_ceil(std::max(kMinimumCapacity, count * 2));
    if (wanted > FSlots.size())
        Rehash(wanted);
}

void TFoldedIndex::Clear()
{
    FSlots.clear();
    FUsed = 0;
}

void TFoldedIndex::Rehash(size_t capacity)
{
    std::vector<Slot> old = std::move(FSlots);
    FSlots.assign(capacity, Slot{});
    for (const Slot& slot : old) {
        if (slot.position == npos)
            continue;
        size_t i = slot.tag & Mask();
        while (FSlots[i].position != npos)
            i = (i + 1) & Mask();
        FSlots[i] = slot;
    }
}
