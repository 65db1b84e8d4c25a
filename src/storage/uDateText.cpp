/*
 * Builds date and time text in the system locale's formats, with the time-zone field taken out of
 * the time format.
 */
#include "uDateText.h"

#include <QLocale>

QString TimeFormatWithoutZone(const QString& timeFormat)
{
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < timeFormat.size(); ++i) {
        const QChar c = timeFormat[i];
        // Text inside single quotes is literal, so a quoted t is kept.
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            result += c;
            continue;
        }
        // The whole run of t's is skipped and blanks already copied before it are dropped:
        // "HH:mm:ss t" gives "HH:mm:ss".
        while (i + 1 < timeFormat.size() && timeFormat[i + 1] == u't')
            ++i;
        while (!result.isEmpty() && result.back().isSpace())
            result.chop(1);
    }
    return result.trimmed();
}

QString DateTimeText(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(when.date(), locale.dateFormat(QLocale::ShortFormat));
    // Exactly midnight shows the date alone.
    if (when.time() == QTime(0, 0))
        return date;
    const QString timeFormat = TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat));
    return date + u' ' + locale.toString(when.time(), timeFormat);
}
