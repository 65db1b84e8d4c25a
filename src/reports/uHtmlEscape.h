#pragma once

#include <QString>

// Values from a document are not trusted: they are escaped for HTML text and quoted attribute values alike.
// A line break becomes a blank, so a value never splits a line of the report.
QString EscapeHtml(const QString& value);

// The same for text that may span lines: each line break becomes "<BR>".
QString EscapeHtmlLines(const QString& value);
