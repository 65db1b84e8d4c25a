/*
 * Whitespace-only input returns before SafeWebAddress is called, so it never shows the warning; a
 * rejected address shows it once.
 */
#include "uWebAddressCheck.h"

#include "uWarning.h"
#include "uWebAddress.h"

QString WebAddressOrWarn(const QString& address)
{
    if (address.trimmed().isEmpty())
        return {};
    const QString safe = SafeWebAddress(address);
    if (safe.isEmpty())
        ShowWarning(QStringLiteral("zeliToDoSimple"),
                    QStringLiteral("[%1] is not a web or e-mail address, so it was not opened.").arg(address));
    return safe;
}
