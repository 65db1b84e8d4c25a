#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "uCaseFold.h"

// Flat open-addressing hash table from case-folded names to positions (of sections or lines).
// The names themselves stay with their owner; lookups ask for them through `nameAt`.
class TFoldedIndex {
public:
    static constexpr uint32_t npos = UINT32_MAX;

    template <typename NameAt>
    uint32_t Find(std::string_view name, uint64_t hash, NameAt nameAt) const
    {
        if (FSlots.empty())
            return npos;
        const auto tag = uint32_t(hash);
        for (size_t i = tag & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = FSlots[i];
            if (slot.position == npos)
                return npos;
            if (slot.tag == tag && EqualsIgnoringCase(nameAt(slot.position), name))
                return slot.position;
        }
    }

    // Starts loading the slot a later Find or Insert of `hash` will look at first.
    void Prefetch(uint64_t hash) const
    {
        if (!FSlots.empty())
            __builtin_prefetch(&FSlots[uint32_t(hash) & Mask()]);
    }

    // The position in the first slot tagged like `hash`, without comparing names: a guess, to fetch
    // the owner's memory before Find needs it. npos when there is none.
    uint32_t Candidate(uint64_t hash) const
    {
        if (FSlots.empty())
            return npos;
        const auto tag = uint32_t(hash);
        for (size_t i = tag & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = FSlots[i];
            if (slot.position == npos || slot.tag == tag)
                return slot.position;
        }
    }

    // The caller makes sure no equal name is present.
    void Insert(uint64_t hash, uint32_t position);
    void Erase(uint64_t hash, uint32_t position);
    void Reserve(size_t count);
    void Clear();

private:
    struct Slot {
        uint32_t tag = 0;
        uint32_t position = npos;
    };

    size_t Mask() const { return FSlots.size() - 1; }
    void Rehash(size_t capacity);

    std::vector<Slot> FSlots;
    size_t FUsed = 0;
};
