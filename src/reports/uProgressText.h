#pragma once

#include <QString>

#include <cstdint>

// Decimal digits grouped by three with commas, the sign kept in front: 12345 -> "12,345", -100 -> "-100".
QString ProgressText(int32_t progress);
