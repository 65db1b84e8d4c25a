/*
 * Builds report data from fixture task lists and checks it, both as whole stored HTML files and
 * field by field. Each test loads its own FixtureDocument copy, so no test sees another's changes.
 * CollectReportData takes the document, the rows in the viewer's order and a context, and
 * BuildReport turns the result into bytes. The fixed user name and stamp keep the output the same
 * on every run.
 */
#include "FixtureDocument.h"
#include "uReportHtml.h"

#include <QTest>

namespace {

const ReportContext fixedContext{QStringLiteral("tester"), QStringLiteral("05/06/21 09:15:00")};

} // namespace

Q_DECLARE_METATYPE(ReportKind)

class tst_ReportData : public QObject {
    Q_OBJECT
private slots:
    void reportsOfTheFixtureDocument_data()
    {
        QTest::addColumn<ReportKind>("kind");
        QTest::addColumn<QString>("expectedFile");
        QTest::newRow("details") << ReportKind::Details << "Home-details.html";
        QTest::newRow("progress") << ReportKind::Progress << "Home-progress.html";
        QTest::newRow("plain list") << ReportKind::List << "Home-list.html";
    }
    void reportsOfTheFixtureDocument()
    {
        QFETCH(ReportKind, kind);
        QFETCH(QString, expectedFile);
        FixtureDocument fixture(QStringLiteral("Home.zeliToDoSimple"));

        const QByteArray report = BuildReport(kind, CollectReportData(fixture.document, HomeRows(), fixedContext));

        const QByteArray expected = ExpectedReport(expectedFile);
        // ExpectedReport returns an empty array when the file cannot be opened; without this check
        // a missing file would only show up as a mismatch.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(report, expected);
    }

    void documentWithoutPropertiesGivesTheDefaults()
    {
        FixtureDocument fixture(QStringLiteral("Bare.list.zeliToDoSimple"));

        const ReportData data = CollectReportData(fixture.document, {}, fixedContext);

        // With no stored properties, the expected title is the file name without its last
        // extension ("Bare.list.zeliToDoSimple" gives "Bare.list"), and the author is the
        // context's user name.
        QCOMPARE(data.title, QStringLiteral("Bare.list"));
        QCOMPARE(data.author, fixedContext.userName);
        QCOMPARE(data.email, QString());
        QCOMPARE(data.website, QStringLiteral("http://"));
        QCOMPARE(data.stamp, fixedContext.stamp);
        QVERIFY(data.tasks.empty());
    }

    void rowsKeepTheirOrderAndSelection()
    {
        FixtureDocument fixture(QStringLiteral("Home.zeliToDoSimple"));
        const std::vector<ReportRow> all = HomeRows();

        // The rows are passed out of order. The data must keep that order, so the first task is
        // Home row 2 (progress -100) and the second is row 0 (progress 40).
        const ReportData data = CollectReportData(fixture.document, {all[2], all[0]}, fixedContext);

        QCOMPARE(data.tasks.size(), size_t(2));
        QCOMPARE(data.tasks[0].progress, -100);
        QCOMPARE(data.tasks[0].notes, QStringLiteral("owner said \"no\" & left"));
        QCOMPARE(data.tasks[1].progress, 40);
        QCOMPARE(data.tasks[1].file, QStringLiteral("/home/alex/Docs/plan.txt"));
    }
};

QTEST_MAIN(tst_ReportData)
#include "tst_ReportData.moc"
