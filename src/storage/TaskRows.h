#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The tasks a list shows, packed for big lists: every row's section name and title (raw bytes) live
// in one shared text, so 100,000 tasks take a handful of allocations instead of hundreds of
// thousands, and dropping the list frees them at once. Views returned by section() and title()
// stay valid until the next change of the rows.
class TaskRows {
public:
    void reserve(size_t rows, size_t textBytes);
    void append(std::string_view section, std::string_view title, bool complete, int priority);
    void replace(size_t row, std::string_view section, std::string_view title, bool complete, int priority);
    void erase(const std::vector<int>& sortedRows);  // ascending, each row once
    void eraseRange(size_t first, size_t last);      // last included

    size_t size() const { return FRows.size(); }
    std::string_view section(size_t row) const;
    std::string_view title(size_t row) const;
    bool complete(size_t row) const { return FRows[row].complete; }
    void setComplete(size_t row, bool complete) { FRows[row].complete = complete; }
    int priority(size_t row) const { return FRows[row].priority; }

private:
    struct Row {
        size_t text;  // where the section name starts in FText; the title follows it
        uint32_t sectionSize;
        uint32_t titleSize;
        int8_t priority;
        bool complete;
    };

    Row Store(std::string_view section, std::string_view title, bool complete, int priority);
    void Forget(const Row& row);
    void CompactIfWasteful();

    std::vector<Row> FRows;
    std::string FText;
    size_t FDeadBytes = 0;  // text of replaced and removed rows still in FText
};
