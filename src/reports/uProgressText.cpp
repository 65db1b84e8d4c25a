#include "uProgressText.h"

#include <cstdlib>

QString ProgressText(int32_t progress)
{
    // Widened first, so that the smallest value has a magnitude too.
    QString digits = QString::number(std::llabs(static_cast<long long>(progress)));
    for (qsizetype comma = digits.size() - 3; comma > 0; comma -= 3)
        digits.insert(comma, QLatin1Char(','));
    return progress < 0 ? QLatin1Char('-') + digits : digits;
}
