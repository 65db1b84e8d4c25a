#pragma once

#include <QDateTime>
#include <QString>

// The local date and time as the user's locale writes them: short date, a blank, long time
// without the time zone; the time is left out at exactly midnight.
QString DateTimeText(const QDateTime& when);

// A QLocale time format with its time-zone field (t, tt, ...) and the blanks before it removed.
QString TimeFormatWithoutZone(const QString& timeFormat);
