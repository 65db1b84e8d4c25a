#include "uPriority.h"

#include <array>

QString PriorityText(int level)
{
    // Shared instances: a list of many tasks holds no copies of these texts.
    static const std::array<QString, 6> texts = {
        QStringLiteral("Very Low"), QStringLiteral("Low"),       QStringLiteral("Medium"),
        QStringLiteral("High"),     QStringLiteral("Very High"), QStringLiteral("Urgent"),
    };
    constexpr int medium = 2;
    const bool known = level >= 0 && level < static_cast<int>(texts.size());
    return texts[static_cast<size_t>(known ? level : medium)];
}
