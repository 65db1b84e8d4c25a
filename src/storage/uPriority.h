#pragma once

#include <QString>

constexpr int maxPriority = 5;
constexpr int defaultPriority = 2;  // "Medium"

// The text of a priority level 0..5 ("Very Low" .. "Urgent"); any other level reads "Medium".
QString PriorityText(int level);
