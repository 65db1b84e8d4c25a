/*
 * Packs every task's section name and title bytes end to end in one string, FText. Each Row keeps
 * the offset, both sizes, the shown priority level and the complete flag. Appending adds text at
 * the end. Replacing or removing rows leaves the old bytes in place and counts them in FDeadBytes.
 * CompactIfWasteful rebuilds the text once the dead bytes reach compactionFloor and at least equal
 * the live bytes. Because appends may reallocate FText and compaction rebuilds it, views from
 * section() and title() become invalid after any change.
 */
#include "TaskRows.h"

#include "uPriority.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Below this the text is not worth moving; above it, dead text may at most equal the live text.
constexpr size_t compactionFloor = 64 * 1024;

uint32_t CheckedSize(std::string_view text)
{
    // Row sizes are 32-bit. A longer text throws here, while the Row is being built and before
    // anything is appended to FText.
    if (text.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("A task text of 4 GiB or more cannot be listed");
    return static_cast<uint32_t>(text.size());
}

} // namespace

void TaskRows::reserve(size_t rows, size_t textBytes)
{
    FRows.reserve(rows);
    FText.reserve(textBytes);
}

void TaskRows::append(std::string_view section, std::string_view title, bool complete, int priority)
{
    FRows.push_back(Store(section, title, complete, priority));
}

void TaskRows::replace(size_t row, std::string_view section, std::string_view title, bool complete, int priority)
{
    // The new text is stored before the old row is forgotten. FRows.at then throws out_of_range
    // for a row past the end.
    const Row stored = Store(section, title, complete, priority);
    Forget(FRows.at(row));
    FRows[row] = stored;
    CompactIfWasteful();
}

void TaskRows::erase(const std::vector<int>& sortedRows)
{
    // One pass moves kept rows down over removed ones. sortedRows must be ascending and unique, or
    // a listed row is never matched and stays.
    auto removed = sortedRows.begin();
    size_t kept = 0;
    for (size_t row = 0; row < FRows.size(); ++row) {
        if (removed != sortedRows.end() && static_cast<size_t>(*removed) == row) {
            Forget(FRows[row]);
            ++removed;
        } else {
            // kept never exceeds row, so each copy reads a row before it can be overwritten.
            FRows[kept++] = FRows[row];
        }
    }
    FRows.resize(kept);
    CompactIfWasteful();
}

void TaskRows::eraseRange(size_t first, size_t last)
{
    // last is included, hence the +1 on both calls.
    std::for_each(FRows.begin() + first, FRows.begin() + last + 1, [this](const Row& row) { Forget(row); });
    FRows.erase(FRows.begin() + first, FRows.begin() + last + 1);
    CompactIfWasteful();
}

std::string_view TaskRows::section(size_t row) const
{
    const Row& stored = FRows[row];
    return std::string_view(FText).substr(stored.text, stored.sectionSize);
}

std::string_view TaskRows::title(size_t row) const
{
    const Row& stored = FRows[row];
    return std::string_view(FText).substr(stored.text + stored.sectionSize, stored.titleSize);
}

TaskRows::Row TaskRows::Store(std::string_view section, std::string_view title, bool complete, int priority)
{
    // Only the shown level is kept.
    const Row row{FText.size(), CheckedSize(section), CheckedSize(title), static_cast<int8_t>(ShownPriority(priority)),
                  complete};
    FText.append(section).append(title);
    return row;
}

void TaskRows::Forget(const Row& row)
{
    // These bytes stay in FText, but no row refers to them any longer.
    FDeadBytes += row.sectionSize + row.titleSize;
}

// Edits and removals leave their old text behind; it is squeezed out once it outweighs the rest.
void TaskRows::CompactIfWasteful()
{
    // 200 KiB of text with 120 KiB dead is compacted, since 120 KiB is above the 64 KiB floor and
    // at least the 80 KiB still live. With 60 KiB dead it is not, since 60 KiB is below the floor.
    if (FDeadBytes < compactionFloor || FDeadBytes < FText.size() - FDeadBytes)
        return;
    std::string text;
    text.reserve(FText.size() - FDeadBytes);
    // Copies each row's bytes in row order and rewrites the offsets, so the new text has no gaps.
    for (Row& row : FRows) {
        const size_t start = text.size();
        text.append(FText, row.text, size_t(row.sectionSize) + row.titleSize);
        row.text = start;
    }
    FText = std::move(text);
    FDeadBytes = 0;
}
