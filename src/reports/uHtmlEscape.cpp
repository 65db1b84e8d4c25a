/*
 * Escapes text for HTML by splitting it at every line break, replacing the five markup characters
 * in each line and joining the lines again, either with a blank or with "<BR>".
 */
#include "uHtmlEscape.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QStringList SplitLines(const QString& value)
{
    // CR LF is tried before a lone CR or LF, so "a\r\nb" gives two lines rather than three with an
    // empty line between them.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return value.split(lineBreak);
}

QString EscapeLine(const QString& line)
{
    QString escaped;
    escaped.reserve(line.size());
    for (const QChar c : line) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        case '"': escaped += QStringLiteral("&quot;"); break;
        case '\'': escaped += QStringLiteral("&#39;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QString EscapeJoined(const QString& value, const QString& separator)
{
    QStringList lines = SplitLines(value);
    for (QString& line : lines)
        line = EscapeLine(line);
    return lines.join(separator);
}

} // namespace

QString EscapeHtml(const QString& value)
{
    return EscapeJoined(value, QStringLiteral(" "));
}

QString EscapeHtmlLines(const QString& value)
{
    return EscapeJoined(value, QStringLiteral("<BR>"));
}
