#include "uPriority.h"

#include <array>

QString PriorityText(int level)
{
    // Shared instances: a list of many tasks holds no copies of these texts.
    static const std::array<QString, maxPriority + 1> texts = {
        QStringLiteral("Very Low"), QStringLiteral("Low"),       QStringLiteral("Medium"),
        QStringLiteral("High"),     QStringLiteral("Very High"), QStringLiteral("Urgent"),
    };
    return texts[static_cast<size_t>(ShownPriority(level))];
}
