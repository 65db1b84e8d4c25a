#pragma once

#include <QString>

// The text of a priority level 0..5 ("Very Low" .. "Urgent"); any other level reads "Medium".
QString PriorityText(int level);
