/*
 * Renders a report snapshot as HTML lines, joined with CR LF and encoded as UTF-8. All three kinds
 * share the title block, the table start and the footer. Details adds the document paragraph and a
 * five-column table with notes and associated links. Progress and List add an author line and a
 * table with or without the progress column. Each value taken from the snapshot passes through the
 * escape helpers. Links are written only for web or mail addresses and for absolute local paths.
 */
#include "uReportHtml.h"

#include "uHtmlEscape.h"
#include "uPlatform.h"
#include "uProductPage.h"
#include "uProgressText.h"
#include "uWebAddress.h"

#include <QDir>
#include <QStringList>
#include <QUrl>

namespace {

// These are the indents and the top alignment used by detail rows; plain rows pass an empty
// alignment instead.
const QString rowIndent = QStringLiteral("\t");
const QString cellIndent = QStringLiteral("\t\t");
const QString topAligned = QStringLiteral(" valign=\"top\"");

// A link only to web and mail addresses; anything else (javascript:, file:, ...) is shown as plain text.
QString LinkOrText(const QString& openTag, const QString& address, const QString& text, const QString& closeTag)
{
    // The check runs on the whole address, so an e-mail is tested with its mailto: prefix already
    // added.
    if (!IsWebOrMailAddress(address))
        return EscapeHtml(text);
    // openTag must end inside an open href quote, which the "> after the address then closes.
    return openTag + EscapeHtml(address) + QStringLiteral("\">") + EscapeHtml(text) + closeTag;
}

// A link to a local file as a file:// URL; the text is the file's name without its folder.
QString FileLink(const QString& path)
{
    const QString name = EscapeHtml(ExtractFileName(path));
    // A relative path, or an empty one, is shown as its bare escaped name, with no link.
    if (!QDir::isAbsolutePath(path))
        return name;
    // toEncoded percent-encodes the URL, so Latin-1 loses nothing. It is still escaped because it
    // goes inside a quoted attribute.
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
    return QStringLiteral("<A href=\"") + EscapeHtml(url) + QStringLiteral("\">") + name + QStringLiteral("</a>");
}

void AddTitleBlock(QStringList& lines, const QString& prefix, const QString& title)
{
    // The escaped title appears twice, in the window title and in the heading, so it is built
    // once.
    const QString shownTitle = prefix + EscapeHtml(title);
    lines << QStringLiteral("<HTML><HEAD><TITLE>") + shownTitle + QStringLiteral("</TITLE></HEAD>")
          << QString()
          << QStringLiteral("<BODY>")
          << QStringLiteral("<H1 align=\"center\">") + shownTitle + QStringLiteral("</H1>");
}

void AddAuthorLine(QStringList& lines, const QString& author)
{
    lines << QStringLiteral("<H2 align=\"center\">By ") + EscapeHtml(author) + QStringLiteral("</H2>");
}

void AddDocumentParagraph(QStringList& lines, const ReportData& data)
{
    lines << QStringLiteral("<P align=\"left\">")
          << QStringLiteral("<B>Title</B>:") + EscapeHtml(data.title) + QStringLiteral("<br>")
          << QStringLiteral("<B>Author</B>:") + EscapeHtml(data.author) + QStringLiteral("<br>")
          << QStringLiteral("<B>E-Mail</B>:")
                 + LinkOrText(QStringLiteral("<a href=\""), QStringLiteral("mailto:") + data.email, data.email,
                              QStringLiteral("</A>"))
                 + QStringLiteral("<br>")
          << QStringLiteral("<B>Website</B>:")
                 + LinkOrText(QStringLiteral("<a href=\""), data.website, data.website, QStringLiteral("</A>"))
                 + QStringLiteral("<br>")
          << QStringLiteral("</P>");
}

void AddTableStart(QStringList& lines, const QString& tableTag)
{
    lines << QStringLiteral("<HR width=30% align=\"center\">") << tableTag;
}

QString HeaderCell(const QString& width, const QString& align, const QString& caption)
{
    return QStringLiteral("              <TH width=") + width + QStringLiteral("% align=\"") + align
           + QStringLiteral("\" style=\"background-color:#0000FF;color:white\"><B>") + caption
           + QStringLiteral("</B></TH>");
}

// The three shared header cells are 10% wide each. The Task and Note widths chosen per kind make
// each table sum to 100%: 10+10+10+20+50 for Details, 10+10+10+70 for Progress, and 10+10+80 for
// List.
const QString completeHeader = HeaderCell(QStringLiteral("10"), QStringLiteral("center"), QStringLiteral("Complete"));
const QString priorityHeader = HeaderCell(QStringLiteral("10"), QStringLiteral("center"), QStringLiteral("Priority"));
const QString progressHeader = HeaderCell(QStringLiteral("10"), QStringLiteral("center"), QStringLiteral("Progress"));

void AddHeaderRow(QStringList& lines, const QStringList& cells)
{
    lines << QStringLiteral("       <TR>") << cells << QStringLiteral("       </TR>");
}

QString Cell(const QString& align, const QString& valign, const QString& content)
{
    // valign must be empty or begin with a blank, as topAligned does, because it is placed right
    // after the closing quote of align.
    return cellIndent + QStringLiteral("<TD align=\"") + align + QLatin1Char('"') + valign + QLatin1Char('>')
           + content + QStringLiteral("</TD>");
}

QString CheckBoxCell(bool complete, const QString& valign)
{
    // The " checked" attribute is added only for a complete task.
    return cellIndent + QStringLiteral("<TD align=\"center\"") + valign + QStringLiteral("><INPUT type=\"checkbox\"")
           + (complete ? QStringLiteral(" checked") : QString()) + QStringLiteral("></td>");
}

QString ProgressContent(const ReportTask& task)
{
    // A progress of 12345 shows as "12,345%". The value is not limited to 0 through 100.
    return ProgressText(task.progress) + QLatin1Char('%');
}

void AddDetailsRow(QStringList& lines, const ReportTask& task)
{
    // The notes cell spans three source lines: the notes with their line breaks turned into <BR>,
    // then the URL line, then the file line. Only the file line closes the cell with </TD>.
    lines << rowIndent + QStringLiteral("<TR>")
          << CheckBoxCell(task.complete, topAligned)
          << Cell(QStringLiteral("center"), topAligned, EscapeHtml(task.priorityText))
          << Cell(QStringLiteral("center"), topAligned, ProgressContent(task))
          << Cell(QStringLiteral("left"), topAligned, EscapeHtml(task.title))
          << cellIndent + QStringLiteral("<TD align=\"left\" valign=\"top\">") + EscapeHtmlLines(task.notes)
                 + QStringLiteral("<BR>")
          << cellIndent + QStringLiteral("<B>Associated URL</B>: ")
                 + LinkOrText(QStringLiteral("<A href=\""), task.url, task.url, QStringLiteral("</a>"))
                 + QStringLiteral("<br>")
          << cellIndent + QStringLiteral("<B>Associated File</B>: ") + FileLink(task.file) + QStringLiteral("</TD>")
          << rowIndent + QStringLiteral("</TR>");
}

// A row of the progress report, or of the plain list when the progress is left out.
void AddPlainRow(QStringList& lines, const ReportTask& task, bool withProgress)
{
    lines << rowIndent + QStringLiteral("<TR>")
          << CheckBoxCell(task.complete, QString())
          << Cell(QStringLiteral("center"), QString(), EscapeHtml(task.priorityText));
    // Without progress the row has three cells, matching the three header cells of the list.
    if (withProgress)
        lines << Cell(QStringLiteral("center"), QString(), ProgressContent(task));
    lines << Cell(QStringLiteral("left"), QString(), EscapeHtml(task.title))
          << rowIndent + QStringLiteral("</TR>");
}

void AddTableEndAndFooter(QStringList& lines, const QString& stamp)
{
    // The product address is built in code, not taken from the document, so only the stamp is
    // escaped here.
    lines << QStringLiteral("</TABLE>")
          << QStringLiteral("<p align=\"center\"><font size=-2>Produced By: <a href=\"") + ProductPageAddress()
                 + QStringLiteral("\" target=\"_blank\">zeliToDo - Simple</a><br>On : ") + EscapeHtml(stamp)
                 + QStringLiteral("</font></p>")
          << QStringLiteral("</BODY>");
}

// The details table is centred; the table shared by Progress and List is not.
const QString centredTable =
    QStringLiteral("<TABLE align=\"center\" width=100% cellspacing=0 cellpadding=0 border=1>");
const QString plainTable = QStringLiteral("<TABLE width=100% cellspacing=0 cellpadding=0 border=1>");

QStringList DetailsLines(const ReportData& data)
{
    QStringList lines;
    // The order is: title block, document paragraph, table header, one row per task in snapshot
    // order, then the footer.
    AddTitleBlock(lines, QStringLiteral("Task List : "), data.title);
    AddDocumentParagraph(lines, data);
    AddTableStart(lines, centredTable);
    AddHeaderRow(lines, {completeHeader, priorityHeader, progressHeader,
                         HeaderCell(QStringLiteral("20"), QStringLiteral("left"), QStringLiteral("Task")),
                         HeaderCell(QStringLiteral("50"), QStringLiteral("left"), QStringLiteral("Note"))});
    for (const ReportTask& task : data.tasks)
        AddDetailsRow(lines, task);
    AddTableEndAndFooter(lines, data.stamp);
    return lines;
}

// The progress report, or the plain list when the progress is left out.
QStringList PlainLines(const ReportData& data, const QString& titlePrefix, bool withProgress)
{
    QStringList lines;
    AddTitleBlock(lines, titlePrefix, data.title);
    AddAuthorLine(lines, data.author);
    AddTableStart(lines, plainTable);
    // Complete and Priority head every plain table. The Task cell takes the width that the
    // progress column leaves: 70% with it, 80% without it.
    QStringList header{completeHeader, priorityHeader};
    if (withProgress)
        header << progressHeader << HeaderCell(QStringLiteral("70"), QStringLiteral("left"), QStringLiteral("Task"));
    else
        header << HeaderCell(QStringLiteral("80"), QStringLiteral("left"), QStringLiteral("Task"));
    AddHeaderRow(lines, header);
    for (const ReportTask& task : data.tasks)
        AddPlainRow(lines, task, withProgress);
    AddTableEndAndFooter(lines, data.stamp);
    return lines;
}

QStringList ReportLines(ReportKind kind, const ReportData& data)
{
    switch (kind) {
    case ReportKind::Details: return DetailsLines(data);
    // The list has an empty prefix, so its title shows the document title alone.
    case ReportKind::Progress: return PlainLines(data, QStringLiteral("Progress Report: "), true);
    case ReportKind::List: return PlainLines(data, QString(), false);
    }
    // This is reached only for a value outside the three enumerators. The empty line list then
    // makes BuildReport return a single CR LF.
    return {};
}

} // namespace

QByteArray BuildReport(ReportKind kind, const ReportData& data)
{
    const QString lineEnd = QStringLiteral("\r\n");
    // The line end is appended once more so that the last line is also terminated; three lines
    // give three CR LF pairs.
    return (ReportLines(kind, data).join(lineEnd) + lineEnd).toUtf8();
}
