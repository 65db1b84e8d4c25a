/*
 * Checks BuildReport's HTML escaping and line layout on a small report. PlainData gives one task
 * with harmless values. Each hostile row changes one field through SetField, builds the chosen
 * report kind, and expects one exact line among the output lines. The number of lines must equal
 * the plain report's, so no value can add or remove a line. LinesOf splits on CRLF, and
 * HasStrayLineBreak finds any CR or LF that is not part of a CRLF pair.
 */
#include "uReportHtml.h"

#include <QTest>

namespace {

// Selects the field SetField changes. It serves as a QTest column, so it is declared as a metatype
// below.
enum class Field { Title, Author, EMail, Website, TaskTitle, Notes, Url, File };

ReportData PlainData()
{
    ReportData data;
    data.title = QStringLiteral("T");
    data.author = QStringLiteral("A");
    data.email = QStringLiteral("e@example.org");
    data.website = QStringLiteral("http://w.example.org/");
    ReportTask task;
    task.priorityText = QStringLiteral("Medium");
    task.title = QStringLiteral("t");
    task.progress = 5;
    task.notes = QStringLiteral("n");
    task.url = QStringLiteral("http://u.example.org/");
    task.file = QStringLiteral("/f/g.txt");
    data.tasks.push_back(task);
    data.stamp = QStringLiteral("S");
    return data;
}

void SetField(ReportData& data, Field field, const QString& value)
{
    // Always edits the first task, so the data must have at least one; PlainData gives exactly
    // one.
    ReportTask& task = data.tasks.front();
    switch (field) {
    case Field::Title: data.title = value; break;
    case Field::Author: data.author = value; break;
    case Field::EMail: data.email = value; break;
    case Field::Website: data.website = value; break;
    case Field::TaskTitle: task.title = value; break;
    case Field::Notes: task.notes = value; break;
    case Field::Url: task.url = value; break;
    case Field::File: task.file = value; break;
    }
}

QStringList LinesOf(const QByteArray& report)
{
    QString text = QString::fromUtf8(report);
    // Chopping the final CRLF keeps split from adding an empty last entry: "a\r\nb\r\n" gives
    // ["a", "b"].
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

bool HasStrayLineBreak(const QByteArray& report)
{
    QByteArray rest = report;
    // Once every CRLF is removed, any CR or LF left over is a stray one: "a\r\nb\nc" becomes
    // "ab\nc" and gives true.
    rest.replace("\r\n", "");
    return rest.contains('\r') || rest.contains('\n');
}

} // namespace

Q_DECLARE_METATYPE(ReportKind)
Q_DECLARE_METATYPE(Field)

class tst_ReportHtml : public QObject {
    Q_OBJECT
private slots:
    void hostileValuesAreEscaped_data()
    {
        QTest::addColumn<ReportKind>("kind");
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expectedLine");

        const auto details = ReportKind::Details;
        // The expected lines show the escaping used everywhere: < > ' " & become &lt; &gt; &#39;
        // &quot; &amp;.
        QTest::newRow("script in the title")
            << details << Field::Title << "<script>alert('x')</script>"
            << "<HTML><HEAD><TITLE>Task List : &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</TITLE></HEAD>";
        QTest::newRow("attribute break-out in the list's heading")
            << ReportKind::List << Field::Title << "\"><img src=x onerror=alert(1)>"
            << "<H1 align=\"center\">&quot;&gt;&lt;img src=x onerror=alert(1)&gt;</H1>";
        QTest::newRow("apostrophe and ampersand in the author")
            << ReportKind::Progress << Field::Author << "O'Brien & Sons"
            << "<H2 align=\"center\">By O&#39;Brien &amp; Sons</H2>";
        QTest::newRow("tag in the author") << details << Field::Author << "<i>me</i>"
                                           << "<B>Author</B>:&lt;i&gt;me&lt;/i&gt;<br>";
        QTest::newRow("e-mail leaving its href")
            << details << Field::EMail << "x\" onmouseover=\"alert(1)"
            << "<B>E-Mail</B>:<a href=\"mailto:x&quot; onmouseover=&quot;alert(1)\">x&quot; "
               "onmouseover=&quot;alert(1)</A><br>";
        // A website that is not a web or mail address is printed as escaped text with no link. The
        // disguised row keeps its leading blank, so the text is not trimmed.
        QTest::newRow("javascript website") << details << Field::Website << "javascript:alert(document.cookie)"
                                            << "<B>Website</B>:javascript:alert(document.cookie)<br>";
        QTest::newRow("disguised javascript website") << details << Field::Website << " JaVaScRiPt:alert(1)"
                                                      << "<B>Website</B>: JaVaScRiPt:alert(1)<br>";
        QTest::newRow("website with a query")
            << details << Field::Website << "https://example.com/?a=1&b='2'"
            << "<B>Website</B>:<a href=\"https://example.com/?a=1&amp;b=&#39;2&#39;\">"
               "https://example.com/?a=1&amp;b=&#39;2&#39;</A><br>";
        // For an associated URL, file: and data: addresses are shown only as escaped text. A
        // mailto or ftp address, in any letter case, becomes a link, escaped the same way in both
        // href and text. A bare host stays text.
        QTest::newRow("file: address") << details << Field::Url << "file:///etc/passwd"
                                       << "\t\t<B>Associated URL</B>: file:///etc/passwd<br>";
        QTest::newRow("data: address")
            << details << Field::Url << "data:text/html,<script>alert(1)</script>"
            << "\t\t<B>Associated URL</B>: data:text/html,&lt;script&gt;alert(1)&lt;/script&gt;<br>";
        QTest::newRow("mailto address")
            << details << Field::Url << "mailto:a@example.com?subject=Hi&body=<x>"
            << "\t\t<B>Associated URL</B>: <A href=\"mailto:a@example.com?subject=Hi&amp;body=&lt;x&gt;\">"
               "mailto:a@example.com?subject=Hi&amp;body=&lt;x&gt;</a><br>";
        QTest::newRow("upper-case ftp address")
            << details << Field::Url << "FTP://files.example.com/a\"b"
            << "\t\t<B>Associated URL</B>: <A href=\"FTP://files.example.com/a&quot;b\">"
               "FTP://files.example.com/a&quot;b</a><br>";
        QTest::newRow("bare host") << details << Field::Url << "www.example.com"
                                   << "\t\t<B>Associated URL</B>: www.example.com<br>";
        QTest::newRow("notes with tags and every kind of line break")
            << details << Field::Notes << "line 1\r\n<b>bold</b>\nline 3\rend"
            << "\t\t<TD align=\"left\" valign=\"top\">line 1<BR>&lt;b&gt;bold&lt;/b&gt;<BR>line 3<BR>end<BR>";
        // In a task title a line break becomes a space, and & is still escaped.
        QTest::newRow("line break in a task title") << ReportKind::Progress << Field::TaskTitle
                                                    << "two\nlines & more"
                                                    << "\t\t<TD align=\"left\">two lines &amp; more</TD>";
        QTest::newRow("non-ASCII task title")
            << ReportKind::List << Field::TaskTitle << QStringLiteral(u"Zoë’s café — 日本 😀")
            << QStringLiteral(u"\t\t<TD align=\"left\">Zoë’s café — 日本 😀</TD>");
        QTest::newRow("file path with markup characters")
            << details << Field::File << "/tmp/a \"b\" & <c>/it's.txt"
            << "\t\t<B>Associated File</B>: <A href=\"file:///tmp/a%20%22b%22%20&amp;%20%3Cc%3E/it&#39;s.txt\">"
               "it&#39;s.txt</a></TD>";
        QTest::newRow("file path with URL delimiters")
            << details << Field::File << "/tmp/a#b?c.txt"
            << "\t\t<B>Associated File</B>: <A href=\"file:///tmp/a%23b%3Fc.txt\">a#b?c.txt</a></TD>";
        // Non-ASCII characters are encoded as their UTF-8 bytes: ë becomes %C3%AB and ü becomes
        // %C3%BC.
        QTest::newRow("non-ASCII file path")
            << details << Field::File << QStringLiteral(u"/home/zoë/plan ü.txt")
            << QStringLiteral(u"\t\t<B>Associated File</B>: <A href=\"file:///home/zo%C3%AB/plan%20%C3%BC.txt\">"
                              u"plan ü.txt</a></TD>");
        // A drive-letter path gets no link and is shown whole. A relative path shows only its
        // escaped file name, also without a link.
        QTest::newRow("Windows file path") << details << Field::File << "C:\\Docs\\plan.txt"
                                           << "\t\t<B>Associated File</B>: C:\\Docs\\plan.txt</TD>";
        QTest::newRow("relative file path") << details << Field::File << "docs/<plan>.txt"
                                            << "\t\t<B>Associated File</B>: &lt;plan&gt;.txt</TD>";
    }
    void hostileValuesAreEscaped()
    {
        QFETCH(ReportKind, kind);
        QFETCH(Field, field);
        QFETCH(QString, value);
        QFETCH(QString, expectedLine);

        ReportData data = PlainData();
        // The plain report's line count is taken first, so the later comparison measures only the
        // effect of the one changed value.
        const qsizetype plainLineCount = LinesOf(BuildReport(kind, data)).size();
        SetField(data, field, value);
        const QByteArray report = BuildReport(kind, data);

        const QStringList lines = LinesOf(report);
        // On failure the whole report is printed.
        QVERIFY2(lines.contains(expectedLine), qPrintable(QString::fromUtf8(report)));
        QCOMPARE(lines.size(), plainLineCount);
        QVERIFY(!HasStrayLineBreak(report));
    }

    void everyLineEndsWithCrLf_data()
    {
        QTest::addColumn<ReportKind>("kind");
        QTest::newRow("details") << ReportKind::Details;
        QTest::newRow("progress") << ReportKind::Progress;
        QTest::newRow("list") << ReportKind::List;
    }
    void everyLineEndsWithCrLf()
    {
        QFETCH(ReportKind, kind);
        const QByteArray report = BuildReport(kind, PlainData());
        QVERIFY(report.endsWith("</BODY>\r\n"));
        // These are the UTF-8 byte order mark bytes, which must not begin the report.
        QVERIFY(!report.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!HasStrayLineBreak(report));
    }

    void emptyListGivesTheTableHeaderOnly()
    {
        ReportData data = PlainData();
        data.tasks.clear();
        const QStringList lines = LinesOf(BuildReport(ReportKind::List, data));
        // With no tasks, the header row's closing </TR> is directly followed by </TABLE>. After
        // that come the last two lines, the final one ending with </BODY>.
        QCOMPARE(lines.at(lines.size() - 4), QStringLiteral("       </TR>"));
        QCOMPARE(lines.at(lines.size() - 3), QStringLiteral("</TABLE>"));
    }
};

QTEST_APPLESS_MAIN(tst_ReportHtml)
#include "tst_ReportHtml.moc"
