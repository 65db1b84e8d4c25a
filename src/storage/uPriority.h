#pragma once

#include <QString>

constexpr int maxPriority = 5;
constexpr int defaultPriority = 2;  // "Medium"

// The level a priority shows as: levels outside 0..5 show as the default.
constexpr int ShownPriority(int level)
{
    return level >= 0 && level <= maxPriority ? level : defaultPriority;
}

// The text of a priority level 0..5 ("Very Low" .. "Urgent"); any other level reads "Medium".
QString PriorityText(int level);
